// ViewNewModeAvailable: the notice that a mode has opened, with the mode's name. The menu and
// the level-up pop-up (which holds one inside) show it; the back key closes it.
#pragma once

#include "content/LevelType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/MonoView.h"

class ViewNewModeAvailable : public engine::ComponentT<ViewNewModeAvailable, MonoView<ViewNewModeAvailable>> {
public:
    static constexpr const char* kTypeName = "ViewNewModeAvailable";

    engine::Text* txtLevelType = nullptr;
    engine::Button* btnClose = nullptr;  // optional: closes the notice

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnBackButton() override { Hide(); }
    // Shows the notice with the localized name of mode `lt`.
    void ShowFor(LevelType lt);

private:
    bool bound = false;
    engine::Connections connections;
};
