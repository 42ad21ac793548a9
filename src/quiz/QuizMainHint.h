// QuizMainHint: one hint button of the quiz screen (fifty-fifty, skip, first letter) with
// its price label and an optional tutorial overlay. It only reports taps; the quiz
// controller decides which hints are offered, charges for them and carries them out.
#pragma once

#include <cstdint>

#include "engine/platform/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class QuizMainHint : public engine::ComponentT<QuizMainHint> {
public:
    static constexpr const char* kTypeName = "QuizMainHint";

    enum class HintType : std::int32_t { FiftyFifty = 1, Skip = 2, FirstLetter = 3 };

    // Shared by every hint button; the quiz controller listens while it is enabled.
    static inline engine::Event<QuizMainHint*> OnHintClick;

    engine::Button* button = nullptr;
    engine::Text* textCount = nullptr;  // the price label, optional
    HintType type = HintType::FiftyFifty;
    engine::GameObject* blocker = nullptr;  // tutorial overlay, optional

    QuizMainHint() = default;
    ~QuizMainHint() override;

    void Reflect(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    HintType hintType() const { return type; }
    void SetBlocker(bool enabled);
    void SetPrice(int price);
    void SetInteractable(bool interactable);
    // Same as a tap (keyboard, scripts); false when the button cannot be pressed now.
    bool Click();

private:
    void OnClick();
    engine::Connection subscription;
};
