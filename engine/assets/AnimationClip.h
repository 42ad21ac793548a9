// AnimationClip: keyframed changes to an object and its descendants over `length` seconds,
// written as data/anim/<name>.json:
//
//   { "length": 1.0, "loop": false,
//     "tracks": [ { "path": "Arm/Hand", "property": "position",
//                   "keys": [ { "t": 0, "v": [0, 0] }, { "t": 0.5, "v": [10, 0] } ] } ] }
//
// A track's path is relative to the animated object ("" is the object itself). Properties:
// position (anchored position, [x, y]), scale ([x, y] or [x, y, z]), rotation (degrees),
// alpha (of the target's CanvasGroup when it has one, else of its Graphic), color ("#rrggbb[aa]"
// or [r, g, b, a]), fill (an Image's fill amount), active (true/false, a step, not blended).
// Values between keys are blended linearly; before the first and after the last key the
// end keys hold. AnimationPlayer and Animator sample clips; loading reports each problem with
// the file and the place inside it and leaves the bad track or key out.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"

namespace engine {

class GameObject;
class Resources;

class AnimationClip : public AssetOf<AssetKind::AnimationClip> {
public:
    enum class Property { Position, Scale, Rotation, Alpha, Color, Active, Fill };
    // The longest clip, and the largest value of any property either way; a file past either is
    // reported and the number left out.
    static constexpr float kMaxSeconds = 600;
    static constexpr float kMaxValue = 100000;
    struct Key {
        float time = 0;
        float value[4] = {0, 0, 0, 0};
    };
    struct Track {
        std::string path;
        Property property = Property::Position;
        std::vector<Key> keys;  // sorted by time
    };

    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;

    // Puts every track's value at `time` (seconds, clamped to the clip) on `root` and below.
    // Targets missing from the tree are skipped.
    void Sample(GameObject& root, float time) const;
    // Clip seconds from `time` until some track has moved a drawn point by `pixels` canvas
    // pixels or changed a colour by a step from its value at `time`, wrapping round a looping
    // clip; infinity when nothing changes that much. What waits less is not worth a frame.
    float SecondsToVisibleChange(GameObject& root, float time, float pixels) const;
    // The name without its folders ("anim/hero/idle" -> "idle").
    std::string_view ShortName() const;
    // Whether `query` names this clip: its full name, the name below anim/ or its short name.
    bool IsNamed(std::string_view query) const;

    // Reads a clip; `file` names it in messages. Each problem is appended to `errors`.
    static std::unique_ptr<AnimationClip> FromJson(const nlohmann::json& j, const std::string& file,
                                                   std::vector<std::string>& errors);
};

// Teaches a resource store to load animation clips and animator controllers.
void RegisterAnimationLoaders(Resources& resources);

}  // namespace engine
