#include "engine/ui/AnimationPlayer.h"

#include <cmath>

#include "engine/platform/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

void AnimationPlayer::Reflect(FieldVisitor& v) {
    v.Field("clips", clips);
    v.Field("playAutomatically", playAutomatically);
    v.Field("useRealTime", useRealTime);
}

void AnimationPlayer::OnEnable() {
    if (playAutomatically) Play();
}

int AnimationPlayer::Find(std::string_view clipName) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i] && clips[i]->IsNamed(clipName)) return static_cast<int>(i);
    return -1;
}

const AnimationClip* AnimationPlayer::CurrentClip() const {
    if (current >= 0 && current < static_cast<int>(clips.size()))
        return clips[static_cast<std::size_t>(current)];
    return clips.empty() ? nullptr : clips.front();
}

bool AnimationPlayer::Play() {
    return Begin(0);
}

bool AnimationPlayer::Play(std::string_view clipName) {
    return Begin(Find(clipName));
}

bool AnimationPlayer::Begin(int index) {
    if (index < 0 || index >= static_cast<int>(clips.size()) || !clips[static_cast<std::size_t>(index)])
        return false;
    if (playing && current == index) return true;
    current = index;
    time = 0;
    playing = true;
    // Started during this frame's updates: the first frame shows as it is, time moves from the next.
    startedFrame = Time::frameCount();
    SampleNow();
    return true;
}

bool AnimationPlayer::IsPlaying(std::string_view clipName) const {
    const AnimationClip* clip = CurrentClip();
    return playing && clip && clip->IsNamed(clipName);
}

void AnimationPlayer::Stop() {
    playing = false;
    time = 0;
}

void AnimationPlayer::Rewind() {
    time = 0;
    SampleNow();
}

void AnimationPlayer::JumpToEnd() {
    const AnimationClip* clip = CurrentClip();
    playing = false;
    time = 0;
    if (clip) clip->Sample(gameObject(), clip->length);
}

void AnimationPlayer::SampleNow() {
    if (const AnimationClip* clip = CurrentClip()) clip->Sample(gameObject(), time);
}

void AnimationPlayer::Update() {
    if (!playing || startedFrame == Time::frameCount()) return;
    const AnimationClip* clip = CurrentClip();
    if (!clip) {
        playing = false;
        return;
    }
    time += useRealTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (clip->loop && clip->length > 0) {
        time = std::fmod(time, clip->length);
    } else if (time >= clip->length) {
        clip->Sample(gameObject(), clip->length);
        playing = false;
        time = 0;
        return;
    }
    clip->Sample(gameObject(), time);
}

}  // namespace engine
