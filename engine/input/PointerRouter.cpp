#include "engine/input/PointerRouter.h"

#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

struct Hit {
    GameObject* object = nullptr;
    bool blocked = false;
    bool stop = false;  // the barrier was passed without a hit: nothing under it may take the pointer
};

Rect ScreenBounds(const Affine& m, const Rect& r) {
    Vector2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
                      m.Apply({r.x, r.yMax()})};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const auto& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Children are tried last-drawn first, so the first hit is the topmost one.
Hit Cast(GameObject& o, const Affine& m, Vector2 p, bool blocked, const GameObject* barrier) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return {};
    if (auto* g = o.GetComponent<CanvasGroup>()) {
        if (!g->blocksRaycasts || !g->IsActiveAndEnabled()) return {};
        if (!g->interactable) blocked = true;
    }
    const Rect local = o.LocalRect();
    if (auto* mask = o.GetComponent<Mask>(); mask && mask->Enabled())
        if (!ScreenBounds(m, local).Contains(p)) return {};
    const auto& kids = o.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        GameObject& child = **it;
        Hit h = Cast(child, m * child.LocalMatrix(), p, blocked, barrier);
        if (h.object || h.stop) return h;
        if (&child == barrier && child.ActiveSelf()) return {nullptr, true, true};
    }
    for (const auto& c : o.Components()) {
        if (!c->Is(Component::kGraphic)) continue;
        auto* g = static_cast<Graphic*>(c.get());
        if (!g->Enabled() || !g->raycastTarget) continue;
        Vector2 q = m.Inverse().Apply(p);
        if (local.Contains(q)) return {&o, blocked};
    }
    return {};
}

template <class F>
bool SendTo(GameObject* o, F&& f) {
    bool taken = false;
    for (std::size_t i = 0; i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        if (c->IsActiveAndEnabled() && f(c)) taken = true;
    }
    return taken;
}

template <class F>
GameObject* Bubble(GameObject* start, F&& f) {
    for (GameObject* o = start; o; o = o->Parent())
        if (SendTo(o, f)) return o;
    return nullptr;
}

bool Usable(GameObject* o) { return o && !o->IsDestroyed() && o->ActiveInHierarchy(); }

}  // namespace

GameObject* PointerRouter::Raycast(GameObject& canvas, Vector2 point, bool* blocked,
                                   const GameObject* barrier) {
    Hit h = Cast(canvas, canvas.WorldMatrix(), point, false, barrier);
    if (blocked) *blocked = h.blocked;
    return h.object;
}

void PointerRouter::UpdateHover(GameObject* hit, const PointerEvent& ev) {
    if (hit == hover) return;
    std::vector<GameObject*> oldChain, newChain;
    for (GameObject* o = hover; o; o = o->Parent()) oldChain.push_back(o);
    for (GameObject* o = hit; o; o = o->Parent()) newChain.push_back(o);
    auto contains = [](const std::vector<GameObject*>& v, GameObject* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    hover = hit;
    for (GameObject* o : oldChain)
        if (!contains(newChain, o) && Usable(o)) SendTo(o, [&](Component* c) { c->OnPointerExit(ev); return false; });
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (!contains(oldChain, *it) && Usable(*it))
            SendTo(*it, [&](Component* c) { c->OnPointerEnter(ev); return false; });
}

void PointerRouter::Handle(GameObject& canvas, const InputEvent& e) {
    bool blocked = false;
    const bool barrierOn = barrier && !barrier->IsDestroyed() && barrier->ActiveInHierarchy();
    GameObject* hit = Raycast(canvas, e.position, &blocked, barrierOn ? barrier : nullptr);
    if (blocked) hit = nullptr;
    PointerEvent ev;
    ev.position = e.position;
    ev.pressPosition = pressPosition;
    ev.delta = e.position - lastPosition;
    ev.scroll = e.wheel;

    switch (e.type) {
        case InputEvent::Type::PointerMove: {
            UpdateHover(hit, ev);
            if (pressed && !dragging) {
                Vector2 d = e.position - pressPosition;
                if (std::sqrt(d.x * d.x + d.y * d.y) > kDragThreshold && Usable(pressHit)) {
                    dragTarget = Bubble(pressHit, [&](Component* c) { return c->OnBeginDrag(ev); });
                    if (dragTarget) {
                        dragging = true;
                        clickEligible = false;
                    }
                }
            } else if (dragging && Usable(dragTarget)) {
                SendTo(dragTarget, [&](Component* c) { c->OnDrag(ev); return false; });
            }
            break;
        }
        case InputEvent::Type::PointerDown: {
            UpdateHover(hit, ev);
            pressed = true;
            dragging = false;
            pressPosition = e.position;
            ev.pressPosition = e.position;
            pressHit = hit;
            pressTarget = hit ? Bubble(hit, [&](Component* c) { return c->OnPointerDown(ev); }) : nullptr;
            clickEligible = pressTarget != nullptr;
            break;
        }
        case InputEvent::Type::PointerUp: {
            GameObject* target = pressTarget;
            bool click = clickEligible && Usable(target) && hit && (hit == target || target->IsAncestorOf(hit));
            if (Usable(target)) SendTo(target, [&](Component* c) { return c->OnPointerUp(ev); });
            if (click && Usable(target)) SendTo(target, [&](Component* c) { return c->OnPointerClick(ev); });
            if (dragging && Usable(dragTarget)) SendTo(dragTarget, [&](Component* c) { c->OnEndDrag(ev); return false; });
            pressed = dragging = clickEligible = false;
            pressTarget = pressHit = dragTarget = nullptr;
            UpdateHover(hit, ev);
            break;
        }
        case InputEvent::Type::Wheel:
            if (hit) Bubble(hit, [&](Component* c) { return c->OnScroll(ev); });
            break;
        default: break;
    }
    lastPosition = e.position;
}

void PointerRouter::Forget(const GameObject* object) {
    auto gone = [object](GameObject* o) { return o && (o == object || object->IsAncestorOf(o)); };
    if (gone(hover)) hover = nullptr;
    if (gone(pressHit)) pressHit = nullptr;
    if (gone(pressTarget)) pressTarget = nullptr;
    if (gone(dragTarget)) dragTarget = nullptr;
}

}  // namespace engine
