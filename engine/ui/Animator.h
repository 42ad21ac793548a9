// Animator: runs an AnimatorController on its object (the hero figure, the out-of-coins
// bubble). Game code sets named triggers and bools; each Update advances the current
// state's clip by game time, follows at most one transition whose conditions hold (those
// from "Any" first, then the current state's, in file order) and shows the clip's pose.
// A trigger stays set until a transition that needs it fires, which uses it up.
//
// With `visibleStep` set, a pose is shown again only once some part has moved that many canvas
// pixels (or a colour by a step), and the animator tells the frame loop when that is due, so a
// slow sway does not rebuild the frame every frame.
//
// Enabling the object starts over in the default state with the parameters at their
// defaults. Names the controller does not know are reported once each per animator.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AnimatorController.h"
#include "engine/platform/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator : public ComponentT<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";

    const AnimatorController* controller = nullptr;
    Event<const std::string&> onStateChanged;  // the new state's name, after each transition

    Animator() = default;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;
    bool DrawsOnly() const override { return true; }
    double NextUpdateDue() const override;

    // Canvas pixels a part must move before the pose is shown again; 0 shows every frame's
    // pose (tests and screenshots at a fixed step need the exact one).
    static inline float visibleStep = 0;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);

    // "" when there is no controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const;
    // Seconds the current state has played, after its speed.
    float StateTime() const { return stateTime; }
    // Back to the default state and parameter defaults (as on enable).
    void Restart();

private:
    // The parameter's index when it exists with the type; otherwise -1 and one warning.
    int Parameter(std::string_view name, AnimatorController::ParameterType type);
    void EnsureBound();
    bool Holds(const AnimatorController::Transition& t, float normalizedTime) const;
    void Enter(int state);
    void SampleState();

    const AnimatorController* bound = nullptr;  // the controller `values` and `state` belong to
    std::vector<bool> values;  // per parameter: the bool's value or whether the trigger is set
    int state = -1;
    float stateTime = 0;
    float nextSample = 0;  // the state time at which the pose next changes visibly
    std::set<std::string, std::less<>> warned;
};

}  // namespace engine
