// QuizMainAnswear: one answer button of the choice modes. It draws the answer it is given
// (a flag, a country, a capital, YES or NO), shrinks while pressed, marks itself right
// (tick) or wrong (cross, with a note of what the picked answer really is) and reports taps
// through the shared OnButtonClick. The quiz controller and the question generator fill it;
// the rules of right and wrong live there.
//
// The button sits on a cell object of its container's row or grid; the cell carries the
// layout element that lets a hidden answer leave the row, and is named after the answer's
// country so scripts and tests can find the button by what it shows.
#pragma once

#include <optional>

#include "content/Geography.h"
#include "content/LevelType.h"
#include "engine/platform/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/tweens/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "ui/PointerButton.h"

class QuizMainAnswear : public engine::ComponentT<QuizMainAnswear> {
public:
    static constexpr const char* kTypeName = "QuizMainAnswear";

    // Shared by all answer buttons: the tapped button.
    static inline engine::Event<QuizMainAnswear*> OnButtonClick;

    engine::GameObject* containerRect = nullptr;  // the body that shrinks while pressed
    engine::GameObject* maskParent = nullptr;     // lettering mask place over the flag, optional
    engine::GameObject* goCorrect = nullptr;
    engine::GameObject* goNotCorrect = nullptr;
    PointerButton* pointer = nullptr;
    engine::Text* textAnswear = nullptr;
    engine::Image* spriteFlag = nullptr;  // optional
    engine::GameObject* goMoreLess = nullptr;
    engine::Text* textMoreLess = nullptr;
    engine::GameObject* goNonCorrect = nullptr;  // optional: what a wrong pick really is
    engine::Text* txtNonCorrect = nullptr;
    engine::Image* nonCorrectSprite = nullptr;
    engine::GameObject* goKey = nullptr;  // optional: the corner label naming the key that presses it
    engine::Text* txtKey = nullptr;
    // How far the answer text moves up from the card's middle while the note under it shows.
    float noteLift = 0;

    QuizMainAnswear() = default;
    ~QuizMainAnswear() override;

    void Reflect(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    const Geography::Record& Country() const { return country; }
    ::LevelType LevelType() const { return levelType; }
    bool IsCorrect() const { return isCorrect; }
    bool IsSelected() const { return isSelected; }
    bool IsLogicalCorrect() const { return isLogicalCorrect; }
    void SetLogicalCorrect(bool value) { isLogicalCorrect = value; }
    const std::optional<bool>& YesNo() const { return yesNo; }
    // Takes space in its row (not hidden by a fifty-fifty).
    bool IsActive() const;
    bool IsInteractable() const { return pointer && pointer->Interactable(); }

    void ResetContainer();
    void SetCountryAnswear(Geography::Record answer, ::LevelType mode, std::optional<bool> value);
    void SetInteractable(bool interactable);
    void SetIsCorrect(bool correct);
    void SetActive(bool value);
    void UpdateTexts();
    void HideNonCorrect(float hideTime, engine::Ease easeHide);
    // Same as a tap (keys 1 to 4): raises OnButtonClick when the button can be pressed.
    bool Click();
    // The corner label naming the key that presses the button; empty hides it.
    void SetKeyLabel(const std::string& key);
    // Ticks the button as the right answer without it having been picked (after a timeout),
    // or takes that tick off.
    void MarkRight(bool on = true);

private:
    void OnPress();
    void OnRelease();
    void OnClicked();
    void ClearMask();
    engine::LayoutElement* Element();

    Geography::Record country;
    ::LevelType levelType = ::LevelType::Title_Logo;
    engine::LayoutElement* le = nullptr;
    bool isCorrect = false;
    bool isSelected = false;
    bool isLogicalCorrect = false;
    std::optional<bool> yesNo;
    float flagFrame = -1, noteFlagFrame = -1;  // the flags' frame widths in the layout
    engine::Connection pressId, releaseId, clickId;
};
