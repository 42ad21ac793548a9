/*
 * Turns pointer events into press, release and click. Down and enter both go through Press, which
 * records the element in the shared swipingPointer. The up event, or the button-up seen in Update,
 * ends the press as a click, while sliding off ends it as a release without a click.
 */
#include "ui/PointerButton.h"

#include "engine/input/Input.h"

using engine::Input;

PointerButton::~PointerButton() {
    if (swipingPointer == this) swipingPointer = nullptr;
}

void PointerButton::Press() {
    if (!interactable || isPressed) return;
    // Enter events reach this too, so a pointer that merely hovers, with no touch and no button
    // down, must not press.
    if (Input::TouchCount() == 0 && !Input::GetMouseButton()) return;
    isPressed = true;
    swipingPointer = this;
    isTouching = true;
    OnPointerPress.Raise();
}

bool PointerButton::OnPointerDown(const engine::PointerEvent&) {
    Press();
    return true;
}

void PointerButton::OnPointerEnter(const engine::PointerEvent&) {
    Press();
}

void PointerButton::OnPointerExit(const engine::PointerEvent&) {
    if (!interactable || !isPressed) return;
    isPressed = false;
    swipingPointer = nullptr;
    isTouching = false;
    OnPointerRelease.Raise();
}

void PointerButton::ReleaseUp() {
    if (!interactable || !isPressed) return;
    // Cleared before OnClick is raised, so when OnPointerUp and Update both see one release, the
    // second call returns early and there is a single click.
    isPressed = false;
    swipingPointer = nullptr;
    isTouching = false;
    OnClick.Raise();
}

bool PointerButton::OnPointerUp(const engine::PointerEvent&) {
    ReleaseUp();
    return true;
}

void PointerButton::Update() {
    if (!Input::GetMouseButtonUp()) return;
    if (swipingPointer) {
        ReleaseUp();
    } else if (isTouching) {
        isTouching = false;
        isPressed = false;
        OnClick.Raise();
    }
}

void PointerButton::SetInteractable(bool value) {
    if (!value && isPressed) {
        // Locking while held ends the press for good: a later release must not click.
        isPressed = false;
        isTouching = false;
        if (swipingPointer == this) swipingPointer = nullptr;
        OnPointerRelease.Raise();
    }
    interactable = value;
}
