// AnimatorController: the state machine an Animator runs (the hero's moods and cues),
// written as data/anim/<name>.controller.json and loaded by the name "anim/<name>":
//
//   { "defaultState": "idle",
//     "parameters": [ { "name": "right", "type": "trigger" },
//                     { "name": "happy", "type": "bool", "default": false } ],
//     "states": [ { "name": "idle", "clip": "hero/idle", "speed": 1 } ],
//     "transitions": [ { "from": "idle", "to": "right", "trigger": "right",
//                        "bools": { "happy": true }, "exitTime": 0.9 } ] }
//
// A state's clip is named below data/anim/ ("hero/idle" is data/anim/hero/idle.json).
// "from": "Any" makes a transition leave from every state; those are checked first. A
// transition fires when all its conditions hold: its trigger is set, its bools have the
// given values and, with an exitTime, the state has played that fraction of its clip (0.9:
// 90 %; a value of 1 or more waits for the clip's end). A transition needs at least one
// condition. Problems are reported with the file and the place inside it; a bad state or
// transition is left out.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"

namespace engine {

class AnimationClip;
class Resources;

class AnimatorController : public AssetOf<AssetKind::AnimatorController> {
public:
    enum class ParameterType { Trigger, Bool };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Trigger;
        bool defaultValue = false;
    };
    struct State {
        std::string name;
        const AnimationClip* clip = nullptr;  // nullptr: a state that shows nothing of its own
        float speed = 1;
    };
    struct BoolCondition {
        int parameter;
        bool value;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        int trigger = -1;  // parameter index, -1: none
        std::vector<BoolCondition> bools;
        std::optional<float> exitTime;  // fraction of the state's clip
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;

    // Reads a controller; clips load through `resources`. Each problem is appended to `errors`.
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& file,
                                                        Resources& resources,
                                                        std::vector<std::string>& errors);
};

}  // namespace engine
