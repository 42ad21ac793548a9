#include "quiz/AnswearContainer.h"

#include "quiz/QuizModes.h"
#include "state/Vars.h"

void AnswearContainer::Reflect(engine::FieldVisitor& v) {
    v.Field("LevelTypes", LevelTypes);
    v.Field("answears", answears);
}

void AnswearContainer::Awake() {
    animations.clear();
    gameObject().GetComponentsInChildren(animations, true);
}

void AnswearContainer::OnEnable() {
    // Experienced players see the buttons in place rather than animating in.
    if (!GetComponent<engine::AnimationPlayer>() || Vars::XpLevel.Value() < 3) return;
    for (auto* a : animations) {
        a->Stop();
        a->JumpToEnd();
    }
}

bool AnswearContainer::Serves(LevelType levelType) const {
    return QuizModes::Contains(LevelTypes, levelType);
}
