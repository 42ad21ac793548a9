// PointerRouter: turns the pointer's down, move, up and wheel events into element events.
// The target is the topmost graphic that takes input under the pointer; a canvas group
// that is not interactable swallows the pointer for its subtree. Down, up, click, drags
// and wheel go to the first object up from the target that takes them; enter and exit go
// to every object the pointer entered or left. A click needs the release over the object
// that took the press, and no drag in between.
#pragma once

#include "engine/platform/Backend.h"
#include "engine/scene/Math.h"

namespace engine {

class GameObject;

class PointerRouter {
public:
    static constexpr float kDragThreshold = 24;  // canvas pixels

    void Handle(GameObject& canvas, const InputEvent& e);
    // The object hit at a canvas point (y down), or nullptr. `blocked` tells that the hit
    // lies under a non-interactable canvas group, or under `barrier`: what is drawn before the
    // barrier's subtree (its ancestors, earlier siblings and theirs) is never hit.
    static GameObject* Raycast(GameObject& canvas, Vector2 point, bool* blocked = nullptr,
                               const GameObject* barrier = nullptr);
    // The barrier for the events this router hands out; nullptr: none.
    void SetBarrier(const GameObject* object) { barrier = object; }
    const GameObject* Barrier() const { return barrier; }
    // Clears what the router holds of an object that is going away.
    void Forget(const GameObject* object);
    GameObject* Pressed() const { return pressTarget; }

private:
    void UpdateHover(GameObject* hit, const struct PointerEvent& ev);
    const GameObject* barrier = nullptr;
    GameObject* hover = nullptr;
    GameObject* pressHit = nullptr;
    GameObject* pressTarget = nullptr;
    GameObject* dragTarget = nullptr;
    bool pressed = false;
    bool dragging = false;
    bool clickEligible = false;
    Vector2 pressPosition, lastPosition;
};

}  // namespace engine
