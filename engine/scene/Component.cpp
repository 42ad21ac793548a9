#include "engine/scene/Component.h"

#include "engine/Engine.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"

namespace engine {

Component::~Component() {
    if (Engine::Exists()) {
        Engine::Current().Routines().StopAll(this);
        Engine::Current().GetTweens().KillTarget(this);
    }
}

RectTransform& Component::rectTransform() const { return owner->rect; }

std::weak_ptr<const void> Component::Lifetime() const {
    if (!lifetime) lifetime = std::make_shared<char>(0);
    return lifetime;
}

double Component::RealTimeIn(double seconds) {
    return Time::realtimeSinceStartup() + seconds;
}

double Component::NextDeviceSecond() {
    const auto now = DeviceClock::Current().UtcNow();
    const std::chrono::duration<double> into = now - std::chrono::floor<std::chrono::seconds>(now);
    return RealTimeIn(1.0 - into.count());
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!owner || !owner->ActiveInHierarchy()) return;
    if (value && !enabledState) {
        if (!awoken) {
            awoken = true;
            Awake();
        }
        enabledState = true;
        OnEnable();
    } else if (!value && enabledState) {
        enabledState = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const { return enabled && owner && owner->ActiveInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!owner || !owner->ActiveInHierarchy()) {
        Log::Warning(std::string("routine not started: '") + (owner ? owner->name : "?") + "' is inactive");
        return {};
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle& handle) {
    if (handle && Engine::Exists()) Engine::Current().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllCoroutines() {
    if (Engine::Exists()) Engine::Current().Routines().StopAll(this);
}

}  // namespace engine
