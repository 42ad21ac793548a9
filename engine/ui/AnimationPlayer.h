// AnimationPlayer: plays one of its clips at a time on its object (the life icons, panel
// intros, the hint's attention pulse). The first clip is the default. A looping clip runs
// until stopped; any other stops after showing its last frame. Clips advance by game time
// (or real time with useRealTime) in Update, and are sampled as soon as they start.
//
// Stop keeps the pose and rewinds the clock; Rewind shows the first frame at once; JumpToEnd
// shows the last frame and stops. Play on a clip that is already playing lets it run on,
// so call Rewind first to restart it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/AnimationClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimationPlayer : public ComponentT<AnimationPlayer> {
public:
    static constexpr const char* kTypeName = "AnimationPlayer";

    std::vector<const AnimationClip*> clips;
    bool playAutomatically = true;  // the default clip starts whenever the object is enabled
    bool useRealTime = false;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;
    double NextUpdateDue() const override { return playing ? kEveryFrame : kNever; }
    bool DrawsOnly() const override { return true; }

    // The default clip; false when there is none.
    bool Play();
    // A clip by its name (see AnimationClip::IsNamed); false when it has none by that name.
    bool Play(std::string_view clipName);
    void Stop();
    void Rewind();
    void JumpToEnd();
    bool IsPlaying() const { return playing; }
    bool IsPlaying(std::string_view clipName) const;

    const AnimationClip* CurrentClip() const;
    float CurrentTime() const { return time; }

private:
    int Find(std::string_view clipName) const;
    bool Begin(int index);
    void SampleNow();

    int current = -1;  // the clip last started; -1: none yet
    float time = 0;
    bool playing = false;
    long startedFrame = -1;
};

}  // namespace engine
