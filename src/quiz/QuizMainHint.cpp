#include "quiz/QuizMainHint.h"

QuizMainHint::~QuizMainHint() = default;

void QuizMainHint::Reflect(engine::FieldVisitor& v) {
    v.Field("button", button);
    v.Field("textCount", textCount);
    v.Enum("hintType", type, {"None", "FiftyFifty", "Skip", "FirstLetter"});
    v.Field("blocker", blocker);
}

void QuizMainHint::OnEnable() {
    if (!button) button = GetComponent<engine::Button>();
    if (button && !subscription.Connected()) subscription = button->onClick.Add([this] { OnClick(); });
}

void QuizMainHint::OnDisable() {
    subscription.Reset();
}

void QuizMainHint::SetBlocker(bool enabled) {
    if (blocker) blocker->SetActive(enabled);
}

void QuizMainHint::SetPrice(int price) {
    if (textCount) textCount->SetText(std::to_string(price));
}

void QuizMainHint::SetInteractable(bool interactable) {
    if (button) button->interactable = interactable;
}

bool QuizMainHint::Click() {
    if (!IsActiveAndEnabled() || !button || !button->IsInteractable()) return false;
    OnClick();
    return true;
}

void QuizMainHint::OnClick() {
    SetBlocker(false);
    OnHintClick.Raise(this);
}
