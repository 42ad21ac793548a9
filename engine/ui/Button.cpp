#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::Reflect(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("clickSound", clickSound);
    v.Field("targetGraphic", targetGraphic);
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
}

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

void Button::OnEnable() {
    shown = false;
    ApplyState();
}

void Button::OnDisable() { pressed = false; }

void Button::Update() { ApplyState(); }

double Button::NextUpdateDue() const {
    const bool inter = IsInteractable();
    return !shown || (pressed && inter) != shownPressed || inter != shownInteractable ? kEveryFrame : kNever;
}

void Button::ApplyState() {
    bool inter = IsInteractable();
    bool down = pressed && inter;
    if (shown && down == shownPressed && inter == shownInteractable) return;
    if (targetGraphic) targetGraphic->stateTint = inter ? (down ? pressedColor : normalColor) : disabledColor;
    shown = true;
    shownPressed = down;
    shownInteractable = inter;
}

bool Button::OnPointerDown(const PointerEvent&) {
    pressed = true;
    ApplyState();
    return true;
}

bool Button::OnPointerUp(const PointerEvent&) {
    pressed = false;
    ApplyState();
    return true;
}

void Button::OnPointerExit(const PointerEvent&) {
    pressed = false;
    ApplyState();
}

bool Button::OnPointerClick(const PointerEvent&) {
    Click();
    return true;
}

bool Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    const bool announce = clickSound;  // the listeners may destroy this button
    onClick.Raise();
    if (announce) onAnyClick.Raise();
    return true;
}

}  // namespace engine
