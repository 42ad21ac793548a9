// PointerButton: a press-and-release element for the answer panels. It reports press,
// release and click separately, accepts a finger that slides onto it while down, and
// gives the held element its click even when the finger lifts elsewhere.
#pragma once

#include "engine/platform/Event.h"
#include "engine/scene/GameObject.h"

class PointerButton : public engine::ComponentT<PointerButton> {
public:
    static constexpr const char* kTypeName = "PointerButton";

    engine::Event<> OnPointerPress;
    engine::Event<> OnPointerRelease;
    engine::Event<> OnClick;
    // The element held down right now, shared by all; nullptr when none is.
    static inline PointerButton* swipingPointer = nullptr;

    ~PointerButton() override;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    void Reset() { isPressed = false; }
    bool IsPressed() const { return isPressed; }
    bool IsTouching() const { return isTouching; }

    bool OnPointerDown(const engine::PointerEvent&) override;
    void OnPointerEnter(const engine::PointerEvent&) override;
    void OnPointerExit(const engine::PointerEvent&) override;
    bool OnPointerUp(const engine::PointerEvent&) override;
    void Update() override;
    double NextUpdateDue() const override { return kNever; }  // reacts to input only

private:
    void Press();
    void ReleaseUp();
    bool isTouching = false;
    bool isPressed = false;
    bool interactable = true;
};
