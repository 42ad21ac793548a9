// Component: behaviour attached to a scene object. The engine calls its hooks in a fixed
// order: Awake once (the first time the object is active in the hierarchy), OnEnable right
// after and whenever it becomes active again, Start once before its first Update, Update
// every frame while active and enabled, OnDisable when it stops being active, OnDestroy.
// Pointer handlers answer true when they took the event, which stops it bubbling up.
#pragma once

#include <cstdint>
#include <limits>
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
    // A new component of the same type holding this one's reflected fields and enabled flag;
    // run-time state starts afresh, as in a component the layout loader made.
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void Reflect(FieldVisitor&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Only a component that has no Update of its own runs this one: the update phase then
    // leaves it out.
    virtual void Update() { ownUpdate = false; }
    // When Update next has work that no input brings, in real time (Time::realtimeSinceStartup):
    // kEveryFrame while it animates or polls something, kNever while only input or a change
    // made elsewhere (which keeps the frame loop running anyway) can give it any. Asked after
    // a frame in which nothing changed, so the loop can sleep until the earliest of them.
    virtual double NextUpdateDue() const { return ownUpdate ? kEveryFrame : kNever; }
    // True when Update only changes how the component's own object and children are drawn (an
    // animation): while all of that lies hidden under an opaque full-screen picture it does not
    // keep the frame loop awake, and goes on with the next frame that runs.
    virtual bool DrawsOnly() const { return false; }
    static constexpr double kEveryFrame = 0;
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // The real time `seconds` from this frame's.
    static double RealTimeIn(double seconds);
    // The real time at which the device clock next turns a whole second (countdowns in seconds).
    static double NextDeviceSecond();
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

    // Expires when this component is destroyed: a callback an outside service keeps for later
    // holds it, so the call is dropped once the component that asked is gone.
    std::weak_ptr<const void> Lifetime() const;

protected:
    // Gives `to` (a fresh component of this one's type) every field Reflect lists.
    void CopyFieldsTo(Component& to) const;
    // Clone() for a class of type T: a default T given this one's fields.
    template <class T>
    std::unique_ptr<Component> CloneAs() const {
        auto copy = std::make_unique<T>();
        CopyFieldsTo(*copy);
        return copy;
    }

    std::uint8_t traits = 0;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledState = false;  // OnEnable ran and OnDisable has not yet
    bool ownUpdate = true;      // false once the do-nothing Update above has run
    mutable std::shared_ptr<const void> lifetime;  // made when first asked for; a copy has its own
};

// Implements the type name and cloning for a concrete component class. Cloning goes through
// Reflect, so a field is copied exactly when it is listed there and no copy constructor can
// leave one out.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    const char* TypeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> Clone() const override { return this->template CloneAs<Derived>(); }
};

}  // namespace engine

// Component::GetComponent needs the whole GameObject; every user of a component gets it here.
#include "engine/scene/GameObject.h"
