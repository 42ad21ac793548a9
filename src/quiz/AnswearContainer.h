// AnswearContainer: the answer buttons of one layout variant (flags in a grid, names in a
// column, YES and NO), with the modes it serves. The quiz uses the first container that
// serves the current mode; its button count is that mode's number of answers.
#pragma once

#include <string>
#include <vector>

#include "content/LevelType.h"
#include "engine/ui/AnimationPlayer.h"
#include "quiz/QuizMainAnswear.h"

class AnswearContainer : public engine::ComponentT<AnswearContainer> {
public:
    static constexpr const char* kTypeName = "AnswearContainer";

    std::vector<std::string> LevelTypes;
    std::vector<QuizMainAnswear*> answears;
    std::vector<engine::AnimationPlayer*> animations;  // every animation below, collected at creation

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;

    bool Serves(LevelType levelType) const;
};
