// ViewRevive: the offer to continue a lost level: a ten-second real-time countdown and a
// rewarded video. Declining (close, the countdown running out, a video closed without its
// reward) finishes the level as lost; a rewarded video turns the offer into Continue. Each
// showing runs one countdown and settles once.
#pragma once

#include "content/LevelType.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/MonoView.h"

class ViewRevive : public engine::ComponentT<ViewRevive, MonoView<ViewRevive>> {
public:
    static constexpr const char* kTypeName = "ViewRevive";
    static constexpr double kCountdownSeconds = 10;
    static constexpr double kCloseRevealSeconds = 2;

    engine::Text* txtTimer = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button* btnRevive = nullptr;
    engine::Button* btnContinue = nullptr;
    engine::Button* btnNoThanks = nullptr;  // optional: declines in words, shown with the close button
    int level = 0;
    LevelType lt = LevelType::Title_Logo;
    engine::RoutineHandle t;  // the pending reveal of the close button
    bool rewarded = false;
    engine::RoutineHandle enumerator;          // the running countdown
    engine::GameObject* goRewarded = nullptr;  // optional: shown in place of the countdown after the reward

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnBackButton() override;

    // The offer for a lost level; the plain Show of the view base stays beside it.
    using MonoView<ViewRevive>::Show;
    void Show(int level, LevelType lt);
    void OnRevive();
    void OnRevarded();
    void OnContinue();
    void OnClose();
    // Whether this showing has been settled (declined or continued).
    bool Settled() const { return settled; }

private:
    engine::Routine Countdown();
    engine::Routine RevealClose();
    bool bound = false;
    bool settled = true;
    engine::Connections connections;
};
