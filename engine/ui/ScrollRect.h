// ScrollRect: a scroll view. Dragging inside it moves its `content` within the `viewport`
// (its own object unless set); after release the content glides on (inertia) and, when
// elastic, springs back inside the viewport's bounds. The mouse wheel scrolls too. Lists
// (the progress grid, the age wheel) use it with a Mask on the viewport for clipping and a
// layout group with fitContent sizing the content.
//
// Normalised positions follow the usual convention: 0 shows the bottom (left) end of the
// content, 1 the top (right) end. A drag only starts when it runs along an axis the view
// scrolls on, so buttons inside keep their clicks and an outer scroll view can take a drag
// across it.
#pragma once

#include "engine/platform/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class ScrollRect : public ComponentT<ScrollRect> {
public:
    static constexpr const char* kTypeName = "ScrollRect";
    enum class MovementType { Unrestricted, Elastic, Clamped };

    GameObject* content = nullptr;
    GameObject* viewport = nullptr;  // nullptr: this object
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring-back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 80;     // canvas units per wheel step

    // Raised with the normalised position whenever the content or the view moved.
    Event<Vector2> onValueChanged;
    Event<> onEndDrag;
    Event<float> onScroll;  // a mouse wheel moved the content (its steps, away from the user > 0)

    void Reflect(FieldVisitor& v) override;
    void OnDisable() override;
    void Update() override;
    double NextUpdateDue() const override;
    bool OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    bool OnScroll(const PointerEvent& e) override;

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() const { return NormalizedAlong(0); }
    float VerticalNormalizedPosition() const { return NormalizedAlong(1); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAlong(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAlong(value, 1); }

    Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 value) { velocity = value; }
    // Ends the glide and the spring-back now.
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    GameObject& View() const;
    // The viewport's rect and the content's bounding box, both in the viewport's own units.
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content, moved by `delta`, must shift to sit inside the view on the scrolled axes.
    Vector2 CalculateOffset(Vector2 delta) const;
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(float value, int axis);
    void SetContentPosition(Vector2 position);
    // A canvas point (y down) in the content's parent units.
    Vector2 ToContentParent(Vector2 screen) const;
    void RaiseIfMoved();

    Vector2 velocity;
    bool dragging = false;
    bool scrolling = false;  // a wheel step this frame: the spring-back is softer
    Vector2 pointerStart, contentStart;
    Vector2 prevPosition;
    Bounds prevView, prevContent;
    bool havePrev = false;
};

}  // namespace engine
