// QuestionContainer: the question panel of the quiz screen, one per layout variant, each
// serving some modes. It shows the asked country's flag or name, the continent to pick, or
// the independence statement, and decides whether that statement is true. The quiz
// controller sets the question and fades the panel between questions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/Question.h"
#include "engine/scene/GameObject.h"
#include "engine/tweens/Tween.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class QuestionContainer : public engine::ComponentT<QuestionContainer> {
public:
    static constexpr const char* kTypeName = "QuestionContainer";

    std::vector<std::string> LevelTypes;                // member names of the modes served
    engine::Image* image = nullptr;                     // the panel's card; fades with the texts
    engine::Text* txtHeader = nullptr;                  // optional
    engine::Text* txt = nullptr;                        // optional
    engine::Image* sprite = nullptr;                    // optional: the asked country's flag
    engine::GameObject* maskParentTransform = nullptr;  // optional: lettering mask place
    engine::AnimationPlayer* animation = nullptr;       // optional: the panel's intro
    engine::CanvasGroup* canvasGroup = nullptr;         // optional: fades the whole panel
    engine::Text* txtNote = nullptr;                    // optional: the truth after an answer

    QuestionContainer() = default;
    QuestionContainer(const QuestionContainer& other) = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;

    bool Serves(LevelType levelType) const;
    const std::optional<::Question>& Question() const { return question; }
    bool IsCorrectQuestion() const { return isCorrectQuestion; }

    void SetQuestion(const ::Question& value);
    void ClearMasks();
    // Fades the texts and the picture; the returned tween ends when the picture's fade does.
    engine::Tween& DoFade(float alpha, float time);
    // Writes the texts for the current language; the independence statement is drawn anew.
    void UpdateTexts();
    // Shows a line of truth after an answer (the true independence year); empty hides it.
    // A new question hides it.
    void ShowNote(const std::string& note);
    // The asked country's independence year as the catalogue gives it; 0 when it is no number.
    int TrueYear() const;

private:
    std::optional<::Question> question;
    bool isCorrectQuestion = false;
    float flagFrame = -1;  // the flag's frame width in the layout
};
