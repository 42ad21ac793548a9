// ViewLevelUp: the pop-up that opens whenever the experience level changes and pays a reward
// (coins and energy) when collected. It can also announce a newly opened mode (the inner
// notice) and the daily tasks; the menu asks for both. The reward is paid once per pop-up and
// only for a level that rose.
#pragma once

#include "content/LevelType.h"
#include "engine/platform/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/MonoView.h"

class ViewNewModeAvailable;

class ViewLevelUp : public engine::ComponentT<ViewLevelUp, MonoView<ViewLevelUp>> {
public:
    static constexpr const char* kTypeName = "ViewLevelUp";
    static constexpr int kEnergyReward = 10;

    ViewNewModeAvailable* newModeAvailable = nullptr;
    engine::GameObject* goTasksAvailable = nullptr;
    engine::Button* btnGet = nullptr;
    int previousLevel = 0;
    engine::Text* txtLevel = nullptr;   // optional: the new level
    engine::Text* txtReward = nullptr;  // optional: the coins the reward pays
    // Seconds of real time from opening to the level-up cue: the pop-up opens at the end of a
    // level, while the win or lose sound is still playing.
    float cueDelay = 1.f;

    ViewLevelUp() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnBackButton() override { Collect(); }

    void ShowNewMode(LevelType lt);
    void ShowTasksAvailable();
    // Pays the reward (once per pop-up, only when the level rose) and closes the pop-up.
    void Collect();
    // Whether the pop-up now showing will pay when collected.
    bool RewardPending() const { return rewardPending; }

private:
    void OnXpChanged(int level, int xp);
    engine::Connection subXp;
    engine::Connections connections;
    bool rewardPending = false;
};
