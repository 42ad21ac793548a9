#include "progress/MenuXPContainer.h"

#include <cmath>

#include "content/PlayerXP.h"
#include "engine/Engine.h"
#include "engine/tweens/Tweens.h"
#include "state/Vars.h"

void MenuXPContainer::OnDestroy() {
    StopAnimation();
}

void MenuXPContainer::StopAnimation() {
    if (!engine::Engine::Exists()) return;
    auto& tweens = engine::Tweens::Current();
    if (delayed) tweens.Kill(delayed);
    if (running) tweens.Kill(running);
    delayed = running = 0;
}

void MenuXPContainer::Reflect(engine::FieldVisitor& v) {
    v.Field("txtLevel", txtLevel);
    v.Field("txtXp", txtXp);
    v.Field("imgProgress", imgProgress);
    v.Field("animateOnEnable", animateOnEnable);
}

int MenuXPContainer::Need(int level) {
    const PlayerXP* table = PlayerXP::Instance();
    return table ? table->Need(level) : 0;
}

void MenuXPContainer::ShowProgress(float points, int need) {
    if (imgProgress) imgProgress->fillAmount = need > 0 ? points / static_cast<float>(need) : 0.f;
    if (txtXp) txtXp->SetText(std::to_string(std::lround(points)) + "/" + std::to_string(need));
}

void MenuXPContainer::UpdateValues() {
    const int level = Vars::XpLevel.Value();
    ShowProgress(static_cast<float>(Vars::XpCollected.Value()), Need(level));
    if (txtLevel) txtLevel->SetText(std::to_string(level));
}

void MenuXPContainer::Awake() {
    prevLevel = Vars::XpLevel.Value();
    prevXp = Vars::XpCollected.Value();
    UpdateValues();
    subscription = PlayerXP::OnXpChanged.Add([this](int, int) {
        if (!animateOnEnable) UpdateValues();
    });
}

void MenuXPContainer::OnEnable() {
    if (!animateOnEnable) {
        UpdateValues();
        return;
    }
    StopAnimation();
    delayed = engine::Tweens::DelayedCall(*this, kAnimationDelay, [this] {
                  delayed = 0;
                  AnimatedUpdate();
              }).Id();
}

void MenuXPContainer::AnimatedUpdate() {
    const int level = Vars::XpLevel.Value();
    const bool sameLevel = level == prevLevel;
    const int target = sameLevel ? Vars::XpCollected.Value() : Need(level - 1);
    const int need = sameLevel ? Need(level) : target;
    const float seconds = kSecondsPerPoint * static_cast<float>(target - prevXp);
    auto finish = [this, sameLevel, level] {
        running = 0;
        if (sameLevel) {
            prevXp = Vars::XpCollected.Value();
            UpdateValues();
            return;
        }
        prevXp = 0;
        prevLevel = level;
        if (imgProgress) imgProgress->fillAmount = 0;
        if (txtLevel) txtLevel->SetText(std::to_string(level));
        AnimatedUpdate();  // now fills the new level from 0
    };
    if (seconds <= 0) {
        // Nothing to count up (or points went down): the end state at once.
        ShowProgress(static_cast<float>(target), need);
        finish();
        return;
    }
    running = engine::Tweens::Number(*this, static_cast<float>(prevXp), static_cast<float>(target), seconds,
                                     [this, need](float v) { ShowProgress(v, need); })
                  .OnComplete(finish)
                  .Id();
}
