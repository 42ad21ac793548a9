#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/platform/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Pull felt when dragging past the edge: grows ever slower, never beyond the view's size.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float s = 1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1);
    return s * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// A critically damped spring towards `target` (the classic game-gems smoothing).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0) == (out > target)) {  // overshot: stop on the target
        out = target;
        speed = 0;
    }
    return out;
}

}  // namespace

void ScrollRect::Reflect(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Enum("movementType", movementType, {"Unrestricted", "Elastic", "Clamped"});
    v.Field("elasticity", elasticity);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
    v.Field("scrollSensitivity", scrollSensitivity);
}

GameObject& ScrollRect::View() const {
    return viewport ? *viewport : gameObject();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = View().LocalRect();
    return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    if (!content) return {};
    const Affine m = View().WorldMatrix().Inverse() * content->WorldMatrix();
    const Rect r = content->LocalRect();
    const Vector2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
                            m.Apply({r.x, r.yMax()})};
    Bounds b{pts[0], pts[0]};
    for (const Vector2& p : pts) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view counts as filling it, placed by its pivot: a short list
    // pivoted at the top rests at the top.
    const Vector2 viewSize = ViewBounds().Size();
    for (int axis = 0; axis < 2; ++axis) {
        float size = At(b.max, axis) - At(b.min, axis);
        float excess = At(viewSize, axis) - size;
        if (excess <= 0) continue;
        float center =
            (At(b.min, axis) + At(b.max, axis)) / 2 - excess * (At(content->rect.pivot, axis) - 0.5f);
        At(b.min, axis) = center - At(viewSize, axis) / 2;
        At(b.max, axis) = center + At(viewSize, axis) / 2;
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Bounds view = ViewBounds();
    Bounds c = ContentBounds();
    c.min += delta;
    c.max += delta;
    if (horizontal) {
        if (c.min.x > view.min.x)
            offset.x = view.min.x - c.min.x;
        else if (c.max.x < view.max.x)
            offset.x = view.max.x - c.max.x;
    }
    if (vertical) {
        if (c.max.y < view.max.y)
            offset.y = view.max.y - c.max.y;
        else if (c.min.y > view.min.y)
            offset.y = view.min.y - c.min.y;
    }
    return offset;
}

Vector2 ScrollRect::NormalizedPosition() const {
    return {NormalizedAlong(0), NormalizedAlong(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedAlong(value.x, 0);
    SetNormalizedAlong(value.y, 1);
}

float ScrollRect::NormalizedAlong(int axis) const {
    if (!content) return 0;
    const Bounds view = ViewBounds(), c = ContentBounds();
    const float contentSize = At(c.Size(), axis), viewSize = At(view.Size(), axis);
    if (contentSize - viewSize <= 0.001f) return At(view.min, axis) > At(c.min, axis) ? 1.f : 0.f;
    return (At(view.min, axis) - At(c.min, axis)) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedAlong(float value, int axis) {
    if (!content) return;
    // A list filled this frame has not been laid out yet; its size must be right before placing it.
    if (content->ActiveInHierarchy())
        for (const auto& c : content->Components())
            if (auto* group = dynamic_cast<LayoutGroup*>(c.get()); group && group->Enabled())
                group->Arrange();
    const Bounds view = ViewBounds(), c = ContentBounds();
    const float hidden = At(c.Size(), axis) - At(view.Size(), axis);
    const float contentMin = At(view.min, axis) - value * hidden;
    float& pos = At(content->rect.anchoredPosition, axis);
    const float wanted = pos + contentMin - At(c.min, axis);
    if (std::fabs(pos - wanted) > 0.01f) {
        pos = wanted;
        At(velocity, axis) = 0;
    }
}

void ScrollRect::SetContentPosition(Vector2 position) {
    Vector2& current = content->rect.anchoredPosition;
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    current = position;
}

Vector2 ScrollRect::ToContentParent(Vector2 screen) const {
    const GameObject* space = content && content->Parent() ? content->Parent() : &View();
    return space->WorldMatrix().Inverse().Apply(screen);
}

void ScrollRect::OnDisable() {
    dragging = false;
    scrolling = false;
    velocity = {};
}

bool ScrollRect::OnBeginDrag(const PointerEvent& e) {
    if (!content) return false;
    const Vector2 d = e.position - e.pressPosition;
    const bool alongX = std::fabs(d.x) > std::fabs(d.y);
    if (alongX ? !horizontal : !vertical) return false;
    dragging = true;
    velocity = {};
    pointerStart = ToContentParent(e.position);
    contentStart = content->rect.anchoredPosition;
    return true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!dragging || !content) return;
    Vector2 position = contentStart + (ToContentParent(e.position) - pointerStart);
    const Vector2 offset = CalculateOffset(position - content->rect.anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().Size();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    if (!dragging) return;
    dragging = false;
    onEndDrag.Raise();
}

bool ScrollRect::OnScroll(const PointerEvent& e) {
    if (!content || (!horizontal && !vertical) || e.scroll == 0) return false;
    // Away from the user shows what lies above (or, on a sideways list, to the right).
    Vector2 delta{0, -e.scroll};
    if (horizontal && !vertical) delta = {delta.y, 0};
    Vector2 position = content->rect.anchoredPosition + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->rect.anchoredPosition);
    SetContentPosition(position);
    scrolling = true;
    onScroll.Raise(e.scroll);
    return true;
}

double ScrollRect::NextUpdateDue() const {
    if (!content) return kNever;
    // Gliding, springing back or held: it moves the content every frame.
    return !havePrev || dragging || scrolling || velocity != Vector2{} || CalculateOffset({}) != Vector2{}
               ? kEveryFrame
               : kNever;
}

void ScrollRect::Update() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();

    // Touching a gliding list stops it, whatever inside took the press.
    if (velocity != Vector2{} && !dragging && Input::GetMouseButtonDown() && Engine::Exists()) {
        bool blocked = false;
        GameObject* hit =
            PointerRouter::Raycast(Engine::Current().Canvas(), Input::PointerPosition(), &blocked);
        if (hit && !blocked && (hit == &gameObject() || gameObject().IsAncestorOf(hit))) velocity = {};
    }

    Vector2 offset = CalculateOffset({});
    if (!dragging && dt > 0 && (offset != Vector2{} || velocity != Vector2{})) {
        const Vector2 start = content->rect.anchoredPosition;
        Vector2 position = start;
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = At(velocity, axis);
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float smoothTime = scrolling ? elasticity * 3 : elasticity;
                float p = At(position, axis);
                At(position, axis) = SmoothDamp(p, p + At(offset, axis), speed, smoothTime, dt);
                if (std::fabs(speed) < 1) speed = 0;
            } else if (inertia) {
                speed *= std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(position, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - start);
        SetContentPosition(position);
    }

    if (dragging && inertia && dt > 0 && havePrev) {
        const Vector2 measured = (content->rect.anchoredPosition - prevPosition) * (1 / dt);
        velocity = Vector2::Lerp(velocity, measured, std::min(1.f, dt * 10));
    }
    RaiseIfMoved();
    scrolling = false;
}

void ScrollRect::RaiseIfMoved() {
    const Bounds view = ViewBounds(), c = ContentBounds();
    const Vector2 pos = content->rect.anchoredPosition;
    const bool moved = !havePrev || view != prevView || c != prevContent || pos != prevPosition;
    const bool first = !havePrev;
    prevView = view;
    prevContent = c;
    prevPosition = pos;
    havePrev = true;
    if (moved && !first) onValueChanged.Raise(NormalizedPosition());
}

}  // namespace engine
