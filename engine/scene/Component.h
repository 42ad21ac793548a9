// Component: behaviour attached to a scene object. The engine calls its hooks in a fixed
// order: Awake once (the first time the object is active in the hierarchy), OnEnable right
// after and whenever it becomes active again, Start once before its first Update, Update
// every frame while active and enabled, OnDisable when it stops being active, OnDestroy.
// Pointer handlers answer true when they took the event, which stops it bubbling up.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/routines/Routine.h"
#include "engine/scene/Fields.h"

namespace engine {

class GameObject;
struct RectTransform;

struct PointerEvent {
    Vector2 position;  // canvas coordinates
    Vector2 delta;     // movement since the last event (drags)
    Vector2 pressPosition;
    float scroll = 0;  // wheel steps, positive away from the user
};

class Component {
public:
    // What the frame loop needs to know of a component without a dynamic_cast.
    // kPassive: has no Start or Update, so the update phase skips it.
    enum Trait : std::uint8_t { kGraphic = 1, kCanvasGroup = 2, kMask = 4, kLayoutGroup = 8, kPassive = 16 };

    Component() = default;
    // Copies carry the fields, never the owner or the lifecycle state.
    Component(const Component& other) : traits(other.traits), enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void Reflect(FieldVisitor&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual bool OnPointerDown(const PointerEvent&) { return false; }
    virtual bool OnPointerUp(const PointerEvent&) { return false; }
    virtual bool OnPointerClick(const PointerEvent&) { return false; }
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual bool OnBeginDrag(const PointerEvent&) { return false; }
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual bool OnScroll(const PointerEvent&) { return false; }

    GameObject& gameObject() const { return *owner; }
    RectTransform& rectTransform() const;
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Timed routines run on this component and stop when its object is deactivated.
    // Starting one on an inactive object is refused (a warning, an empty handle).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    bool Is(Trait t) const { return (traits & t) != 0; }

protected:
    std::uint8_t traits = 0;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledState = false;  // OnEnable ran and OnDisable has not yet
};

// Implements the type name and cloning for a concrete component class.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    const char* TypeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine

// Component::GetComponent needs the whole GameObject; every user of a component gets it here.
#include "engine/scene/GameObject.h"
