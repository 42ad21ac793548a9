// ViewPause: the pause screen over a level: the level's caption, the music and sound
// switches, restart and menu. The quiz clock stands still while it is on. Back or the back
// key closes it and the level goes on.
#pragma once

#include "engine/platform/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/DoubleButton.h"
#include "ui/MonoView.h"

class ViewPause : public engine::ComponentT<ViewPause, MonoView<ViewPause>> {
public:
    static constexpr const char* kTypeName = "ViewPause";

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Text* txtLevel = nullptr;
    DoubleButton buttonMusic;
    DoubleButton buttonSound;
    engine::Event<> OnBtnMenu;
    engine::Event<> OnBtnRestart;
    engine::Button* btnBack = nullptr;
    engine::Button* btnRestart = nullptr;
    engine::Button* btnMenu = nullptr;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Show() override;
    void Hide() override;
    void OnBackButton() override { Hide(); }

    void Refresh();
    void BtnBackClick() { Hide(); }
    void BtnRestartClick() { OnBtnRestart.Raise(); }
    void BtnMenuClick() { OnBtnMenu.Raise(); }
    void ToggleMusic();
    void ToggleSound();

private:
    bool bound = false;
    engine::Connections connections;
};
