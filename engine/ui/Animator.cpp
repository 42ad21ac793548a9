#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/AnimationClip.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

using Type = AnimatorController::ParameterType;

void Animator::Reflect(FieldVisitor& v) {
    v.Field("controller", controller);
}

void Animator::OnEnable() {
    Restart();
}

void Animator::Restart() {
    bound = controller;
    values.clear();
    state = -1;
    stateTime = 0;
    if (!bound) return;
    for (const auto& p : bound->parameters) values.push_back(p.type == Type::Bool && p.defaultValue);
    state = bound->defaultState;
    SampleState();
}

void Animator::EnsureBound() {
    if (controller != bound) Restart();
}

int Animator::Parameter(std::string_view name, Type type) {
    EnsureBound();
    int p = bound ? bound->FindParameter(name) : -1;
    if (p >= 0 && bound->parameters[static_cast<std::size_t>(p)].type == type) return p;
    if (warned.insert(std::string(name)).second)
        Log::Warning("animator on '" + gameObject().Path() + "': no " +
                     (type == Type::Bool ? "bool" : "trigger") + " parameter '" + std::string(name) +
                     "' in " + (bound ? "'" + bound->name + "'" : std::string("its missing controller")));
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    if (int p = Parameter(name, Type::Trigger); p >= 0) values[static_cast<std::size_t>(p)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int p = Parameter(name, Type::Trigger); p >= 0) values[static_cast<std::size_t>(p)] = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int p = Parameter(name, Type::Bool); p >= 0) values[static_cast<std::size_t>(p)] = value;
}

bool Animator::GetBool(std::string_view name) {
    int p = Parameter(name, Type::Bool);
    return p >= 0 && values[static_cast<std::size_t>(p)];
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    if (!bound || state < 0) return none;
    return bound->states[static_cast<std::size_t>(state)].name;
}

bool Animator::IsInState(std::string_view name) const {
    return bound && state >= 0 && CurrentStateName() == name;
}

bool Animator::Holds(const AnimatorController::Transition& t, float normalizedTime) const {
    if (t.trigger >= 0 && !values[static_cast<std::size_t>(t.trigger)]) return false;
    for (const auto& b : t.bools)
        if (values[static_cast<std::size_t>(b.parameter)] != b.value) return false;
    if (t.exitTime && normalizedTime < *t.exitTime) return false;
    // A trigger-less cue from "Any" into the state it is in would restart it every frame.
    if (t.from < 0 && t.trigger < 0 && t.to == state) return false;
    return true;
}

void Animator::Enter(int next) {
    state = next;
    stateTime = 0;
    SampleState();
}

void Animator::SampleState() {
    if (!bound || state < 0) return;
    const AnimationClip* clip = bound->states[static_cast<std::size_t>(state)].clip;
    nextSample = std::numeric_limits<float>::infinity();  // nothing to show
    if (!clip) return;
    float t = stateTime;
    if (clip->loop && clip->length > 0) t = std::fmod(t, clip->length);
    clip->Sample(gameObject(), t);
    nextSample =
        visibleStep > 0 ? stateTime + clip->SecondsToVisibleChange(gameObject(), t, visibleStep) : stateTime;
}

double Animator::NextUpdateDue() const {
    if (visibleStep <= 0) return kEveryFrame;
    if (!bound || state < 0 || controller != bound) return kEveryFrame;
    const auto& current = bound->states[static_cast<std::size_t>(state)];
    float due = nextSample;
    // A transition waiting for its exit time must be looked at when that comes.
    const float length = current.clip ? current.clip->length : 0;
    for (const auto& t : bound->transitions) {
        if (t.from >= 0 && t.from != state) continue;
        if (Holds(t, length > 0 ? stateTime / length : 1.f)) return kEveryFrame;
        if (t.exitTime && length > 0 && *t.exitTime * length > stateTime)
            due = std::min(due, *t.exitTime * length);
    }
    const double rate = static_cast<double>(current.speed) * Time::timeScale();
    if (due <= stateTime) return kEveryFrame;
    if (std::isinf(due) || rate <= 0) return kNever;
    return RealTimeIn((due - stateTime) / rate);
}

void Animator::Update() {
    EnsureBound();
    if (!bound || state < 0) return;
    const auto& current = bound->states[static_cast<std::size_t>(state)];
    stateTime += Time::deltaTime() * current.speed;
    const float length = current.clip ? current.clip->length : 0;
    // A state with nothing to play counts as played through.
    const float normalized = length > 0 ? stateTime / length : 1.f;

    const AnimatorController::Transition* fired = nullptr;
    for (int pass = 0; pass < 2 && !fired; ++pass)
        for (const auto& t : bound->transitions) {
            if (pass == 0 ? t.from >= 0 : t.from != state) continue;
            if (Holds(t, normalized)) {
                fired = &t;
                break;
            }
        }
    if (!fired) {
        if (stateTime >= nextSample) SampleState();
        return;
    }
    if (fired->trigger >= 0) values[static_cast<std::size_t>(fired->trigger)] = false;
    Enter(fired->to);
    onStateChanged.Raise(CurrentStateName());
}

}  // namespace engine
