// QuizGameBack: changes the quiz screen's backdrop every few levels, so long runs of one
// mode do not always look the same.
#pragma once

#include <vector>

#include "engine/scene/GameObject.h"

class QuizGameBack : public engine::ComponentT<QuizGameBack> {
public:
    static constexpr const char* kTypeName = "QuizGameBack";

    int changeEveryLevel = 5;
    std::vector<engine::GameObject*> backs;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("changeEveryLevel", changeEveryLevel);
        v.Field("backs", backs);
    }
    // Shows one backdrop for the level and hides the others.
    void ApplyBack(int level);
};
