// Button: raises onClick when pressed and released on it while interactable (its own
// flag and every canvas group above it). Its target graphic is tinted by state; the tint
// multiplies the graphic's own colour, so game code may colour it freely.
#pragma once

#include "engine/platform/Event.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button : public ComponentT<Button> {
public:
    static constexpr const char* kTypeName = "Button";

    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    Color normalColor = Color::White();
    Color pressedColor{0.85f, 0.85f, 0.85f, 1};
    Color disabledColor{0.75f, 0.75f, 0.75f, 0.6f};
    Event<> onClick;
    // Whether a click of this button is announced through onAnyClick (its sound).
    bool clickSound = true;
    // Raised after the listeners of every click of a button with clickSound: the one place
    // the click sound hangs on. Its handlers must not need the button (a listener may have
    // destroyed it).
    static inline Event<> onAnyClick;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    double NextUpdateDue() const override;
    bool OnPointerDown(const PointerEvent&) override;
    bool OnPointerUp(const PointerEvent&) override;
    bool OnPointerClick(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;

    void RemoveAllListeners() { onClick.Clear(); }
    // Own flag and the canvas groups above.
    bool IsInteractable() const;
    // Raises onClick as a tap would (keyboard shortcuts, scripts).
    bool Click();

private:
    void ApplyState();
    bool pressed = false;
    bool shown = false;  // state last applied
    bool shownPressed = false, shownInteractable = true;
};

}  // namespace engine
