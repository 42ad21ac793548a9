// InputField: a one-line text entry (the progress screen's country search). A tap focuses
// it and opens the platform's text input; typed text is appended while focused, within
// `characterLimit` code points and the characters `contentType` allows; Backspace removes
// the last code point; Enter, a tap elsewhere or another field taking the focus ends the
// edit. The text shows in `textComponent`, the `placeholder` only while the text is empty,
// and a blinking caret (a child "Caret" image of the text object) while focused.
#pragma once

#include <string>

#include "engine/platform/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic;
class Image;
class Text;

class InputField : public ComponentT<InputField> {
public:
    static constexpr const char* kTypeName = "InputField";
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    engine::Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    int characterLimit = 0;  // code points; 0: no limit
    ContentType contentType = ContentType::Standard;
    bool interactable = true;
    float caretBlinkRate = 1;  // blinks per second; 0: steady
    float caretWidth = 4;

    Event<const std::string&> onValueChanged;
    // Raised with the text when editing ends.
    Event<const std::string&> onEndEdit;

    InputField() = default;
    ~InputField() override;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    double NextUpdateDue() const override;
    bool OnPointerDown(const PointerEvent&) override;
    bool OnPointerClick(const PointerEvent&) override;

    const std::string& Text() const { return text; }
    // Replaces the text (cut to the limit and to the allowed characters); raises onValueChanged
    // when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();
    bool IsInteractable() const;
    // The caret image while the field has one (for tests and styling).
    Image* Caret() const { return caret; }

private:
    // `value` filtered and cut as typing would; `existing` is what it is appended to.
    std::string Accept(const std::string& existing, const std::string& value) const;
    void Apply(std::string value, bool notify);
    void Refresh();
    void EnsureCaret();
    void PlaceCaret();

    std::string text;
    bool focused = false;
    Image* caret = nullptr;
    bool caretPlaced = false;
    double blinkStart = 0;
    long activatedFrame = -1;
};

}  // namespace engine
