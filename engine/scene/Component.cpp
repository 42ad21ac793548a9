#include "engine/scene/Component.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"

namespace engine {

Component::~Component() {
    if (Engine::Exists()) {
        Engine::Current().Routines().StopAll(this);
        Engine::Current().GetTweens().KillTarget(this);
    }
}

RectTransform& Component::rectTransform() const { return owner->rect; }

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
