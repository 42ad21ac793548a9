// CanvasMainInstant: the root controller of the one-level scene. It shows a start menu;
// Play opens level 1 of the first mode on the quiz screen, and when that level ends,
// whatever the outcome, the closing prompt appears. Until the quiz screen is part of the
// build, Play is inert and the start screen stays.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class CanvasMainInstant : public engine::ComponentT<CanvasMainInstant> {
public:
    static constexpr const char* kTypeName = "CanvasMainInstant";
    engine::Image* imgStart = nullptr;
    engine::GameObject* Menu = nullptr;
    engine::GameObject* Quiz = nullptr;  // the quiz screen's object, once the build has one
    engine::GameObject* Download = nullptr;
    engine::Button* btnPlay = nullptr;  // the start menu's play button

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("imgStart", imgStart);
        v.Field("Menu", Menu);
        v.Field("Quiz", Quiz);
        v.Field("Download", Download);
        v.Field("btnPlay", btnPlay);
    }
    void Awake() override {
        if (btnPlay) btnPlay->AddListener([this] { OnPlay(); });
    }
    void Start() override { StartCoroutine(Opening()); }
    void OnPlay();

private:
    engine::Routine Opening();
};
