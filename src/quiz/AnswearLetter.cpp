#include "quiz/AnswearLetter.h"

void AnswearLetter::Awake() {
    if (button) connections.Add(button->onClick.Add([this] { OnClick(); }));
}

void AnswearLetter::OnClick() {
    OnLetterClick.Raise(this);
}

void AnswearLetter::Init(int id, std::string realValue) {
    idValue = {id, std::move(realValue)};
    QuestionLetterId = -1;
}

void AnswearLetter::SetValue(const std::string& value) {
    Value = value;
    if (text) text->text = value;
    if (IsSpace()) SetVisible(false);
}

void AnswearLetter::SetActive(bool active) {
    gameObject().SetActive(active);
}

void AnswearLetter::SetVisible(bool visible) {
    if (container) container->SetActive(visible);
}

bool AnswearLetter::IsVisible() const {
    return container ? container->ActiveSelf() : true;
}

bool AnswearLetter::IsActive() const {
    return gameObject().ActiveSelf();
}
