#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// The field holding the keyboard; one at a time.
InputField* focusedField = nullptr;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

InputField::~InputField() {
    if (focusedField == this) focusedField = nullptr;
}

void InputField::Reflect(FieldVisitor& v) {
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("characterLimit", characterLimit);
    v.Enum("contentType", contentType, {"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric"});
    v.Field("interactable", interactable);
    v.Field("caretBlinkRate", caretBlinkRate);
    v.Field("caretWidth", caretWidth);
    v.Field("text", text);
}

bool InputField::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

std::string InputField::Accept(const std::string& existing, const std::string& value) const {
    std::string out;
    std::size_t count = text::CodePointCount(existing);
    bool hasPoint = existing.find('.') != std::string::npos;
    for (std::size_t i = 0; i < value.size();) {
        const text::Decoded d = text::Decode(value, i);
        if (!d.valid) {  // a broken sequence never reaches the text
            i += d.length;
            continue;
        }
        const std::size_t n = d.length;
        const char c = value[i];
        bool ok = true;
        if (n == 1) {
            const auto b = static_cast<unsigned char>(c);
            const bool atStart = existing.empty() && out.empty();
            switch (contentType) {
                case ContentType::Standard:
                    ok = b >= 0x20 && b != 0x7F;
                    break;
                case ContentType::IntegerNumber:
                    ok = IsDigit(c) || (c == '-' && atStart);
                    break;
                case ContentType::DecimalNumber:
                    ok = IsDigit(c) || (c == '-' && atStart) || (c == '.' && !hasPoint);
                    if (c == '.' && ok) hasPoint = true;
                    break;
                case ContentType::Alphanumeric:
                    ok = IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                    break;
            }
        } else {
            ok = contentType == ContentType::Standard;
        }
        if (ok && characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        if (ok) {
            out.append(value, i, n);
            ++count;
        }
        i += n;
    }
    return out;
}

void InputField::SetText(const std::string& value) {
    Apply(Accept("", value), true);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    Apply(Accept("", value), false);
}

void InputField::Apply(std::string value, bool notify) {
    if (value == text) return;
    text = std::move(value);
    Refresh();
    if (notify) onValueChanged.Raise(text);
}

void InputField::Refresh() {
    if (textComponent) textComponent->text = text;
    if (placeholder) placeholder->SetEnabled(text.empty());
    caretPlaced = false;
    blinkStart = Time::realtimeSinceStartup();  // the caret shows steadily while typing
}

void InputField::OnEnable() {
    Refresh();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

bool InputField::OnPointerDown(const PointerEvent&) {
    return IsInteractable();
}

bool InputField::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return false;
    ActivateInputField();
    return true;
}

void InputField::ActivateInputField() {
    if (focused || !IsActiveAndEnabled() || !IsInteractable()) return;
    if (focusedField && focusedField != this) focusedField->DeactivateInputField();
    focused = true;
    focusedField = this;
    activatedFrame = Time::frameCount();
    if (Engine::Exists()) Engine::Current().GetBackend().SetTextInput(true);
    EnsureCaret();
    caretPlaced = false;
    blinkStart = Time::realtimeSinceStartup();
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    focused = false;
    if (focusedField == this) focusedField = nullptr;
    if (Engine::Exists()) Engine::Current().GetBackend().SetTextInput(false);
    if (caret) caret->SetEnabled(false);
    onEndEdit.Raise(text);
}

double InputField::NextUpdateDue() const {
    if (!focused) return kNever;
    if (!caret) return kNever;
    if (!caretPlaced) return kEveryFrame;
    if (caretBlinkRate <= 0) return kNever;
    // The caret turns on or off every half period.
    const double half = 0.5 / caretBlinkRate;
    const double since = Time::realtimeSinceStartup() - blinkStart;
    return blinkStart + (std::floor(since / half) + 1) * half;
}

void InputField::Update() {
    if (!focused) return;
    // A press anywhere but on the field ends the edit; the press that focused it does not.
    if (Input::GetMouseButtonDown() && activatedFrame != Time::frameCount() && Engine::Exists()) {
        const GameObject* pressed = Engine::Current().Pointer().Pressed();
        if (!pressed || !(pressed == &gameObject() || gameObject().IsAncestorOf(pressed))) {
            DeactivateInputField();
            return;
        }
    }
    const bool erase = Input::GetKeyDown(Key::Backspace) && !text.empty();
    const std::string& typed = Input::TextTyped();
    if (erase || !typed.empty()) {
        std::string edited = text;
        if (erase) {
            edited.erase(text::PreviousStart(edited, edited.size()));
        }
        edited += Accept(edited, typed);
        Apply(std::move(edited), true);
    }
    if (Input::GetKeyDown(Key::Enter)) {
        DeactivateInputField();
        return;
    }
    if (!caret) return;
    if (!caretPlaced) PlaceCaret();
    const double phase = (Time::realtimeSinceStartup() - blinkStart) * caretBlinkRate;
    caret->SetEnabled(caretBlinkRate <= 0 || phase - std::floor(phase) < 0.5);
}

void InputField::EnsureCaret() {
    if (caret || !textComponent) return;
    GameObject& host = textComponent->gameObject();
    // A copied field brings its caret along in its copied text object.
    if (GameObject* existing = host.Find("Caret")) caret = existing->GetComponent<Image>();
    if (!caret) {
        GameObject* o = host.CreateChild("Caret");
        caret = o->AddComponent<Image>();
        caret->raycastTarget = false;
        o->AddComponent<LayoutElement>()->ignoreLayout = true;
    }
    caret->SetEnabled(false);
}

void InputField::PlaceCaret() {
    caretPlaced = true;
    if (!textComponent || !caret || !Engine::Exists()) return;
    const engine::Text& t = *textComponent;
    Backend& backend = Engine::Current().GetBackend();
    const int px = t.UsedFontSize() > 0 ? t.UsedFontSize() : t.fontSize;
    const FontId font = t.font ? t.font->id : 0;
    const float width = backend.MeasureText(font, px, t.text);
    const Vector2 size = t.gameObject().Size();
    const int a = static_cast<int>(t.alignment);
    const int column = a % 3, row = a / 3;  // row 0 is the top
    float x = column == 0 ? width : column == 1 ? (size.x + width) / 2 : size.x;
    x = std::min(x, size.x);
    const float anchorY = row == 0 ? 1.f : row == 1 ? 0.5f : 0.f;
    RectTransform& r = caret->gameObject().rect;
    r.anchorMin = r.anchorMax = {0, anchorY};
    r.pivot = {0.5f, anchorY};
    r.anchoredPosition = {x, 0};
    r.sizeDelta = {caretWidth, backend.Metrics(font, px).lineHeight};
    caret->color = t.color;
}

}  // namespace engine
