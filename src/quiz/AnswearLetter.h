// AnswearLetter: one letter of the letter-entry panel, used both for a place of the word and
// for a tile of the grid. AnswearContainerLogoLetters owns the lists and decides what a tap
// means; the letter only shows its character and reports taps through the shared
// OnLetterClick event. Letters are UTF-8 strings of one character each, so Cyrillic and
// accented names work like Latin ones.
#pragma once

#include <string>
#include <utility>

#include "engine/platform/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class AnswearLetter : public engine::ComponentT<AnswearLetter> {
public:
    static constexpr const char* kTypeName = "AnswearLetter";

    // Raised with the tapped letter; shared by every place and tile.
    static inline engine::Event<AnswearLetter*> OnLetterClick;

    engine::GameObject* container = nullptr;  // the visible body; hidden keeps the layout cell
    engine::Text* text = nullptr;
    engine::Button* button = nullptr;
    // Id and the letter that belongs here: a tile's id is its grid position, a word place's
    // 100 plus its word position; unused letters have -1 and no letter.
    std::pair<int, std::string> idValue{-1, ""};
    std::string Value;          // the letter shown now; empty when none
    int QuestionLetterId = -1;  // filled word place: id of the tile its letter came from

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("container", container);
        v.Field("text", text);
        v.Field("button", button);
    }
    void Awake() override;

    bool IsSpace() const { return idValue.second == " "; }
    bool IsCorrect() const { return Value == idValue.second; }

    void Init(int id, std::string realValue);
    // Shows `value` ("" for none); a place whose own letter is a space then hides its body.
    void SetValue(const std::string& value);
    void SetLeterQuestionId(int qLeterId) { QuestionLetterId = qLeterId; }
    // The whole letter, layout cell included.
    void SetActive(bool active);
    // The body only; a hidden body cannot be tapped.
    void SetVisible(bool visible);
    bool IsVisible() const;
    bool IsActive() const;

private:
    void OnClick();
    engine::Connections connections;
};
