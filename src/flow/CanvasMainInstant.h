// CanvasMainInstant: the root controller of the one-level scene. It shows a start menu;
// Play opens level 1 of the first mode on the quiz screen, and when that level ends,
// whatever the outcome, the closing prompt appears (after a loss, once the right answers
// have been revealed). For development, a mode and level given before the scene loads
// (mappora --level MODE N) are started at once instead of the menu.
#pragma once

#include <optional>

#include "content/LevelType.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class ViewQuizMain;

class CanvasMainInstant : public engine::ComponentT<CanvasMainInstant> {
public:
    static constexpr const char* kTypeName = "CanvasMainInstant";
    engine::Image* imgStart = nullptr;
    engine::GameObject* Menu = nullptr;
    ViewQuizMain* Quiz = nullptr;
    engine::GameObject* Download = nullptr;
    engine::Button* btnPlay = nullptr;  // the start menu's play button

    struct DirectLevel {
        LevelType levelType;
        int level;
    };
    // Set before the scene loads: start this level directly (its mode's counter is set to it).
    static inline std::optional<DirectLevel> directLevel;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override {
        if (btnPlay) connections.Add(btnPlay->onClick.Add([this] { OnPlay(); }));
    }
    void Start() override { StartCoroutine(Opening()); }
    void OnPlay();
    void Quiz_OnLevelComplete(int level, LevelType lt, bool win, bool isTimeEnded, bool ignoreRevive);

private:
    engine::Routine Opening();
    void ShowDownload();
    engine::Connections connections;
};
