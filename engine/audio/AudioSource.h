// AudioSource: plays a sound clip on a backend audio channel of its own (the sound
// manager's music and effect channels, a screen's own sounds). The channel is taken from a
// small pool on first use and kept until the source is destroyed; channel 0 is left for music
// played on the backend directly, so sources get 1 to kMaxChannels - 1. A copy gets a channel
// of its own. Playing stops when the object is disabled, as the player would expect of a
// sound whose screen went away.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public ComponentT<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static constexpr int kMaxChannels = 64;

    const AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the object is enabled

    AudioSource() = default;
    ~AudioSource() override;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    double NextUpdateDue() const override {
        return channel >= 0 && volume != appliedVolume ? kEveryFrame : kNever;
    }

    // Plays `clip` from the start; false (and a warning) when it cannot.
    bool Play();
    // Plays another clip once on this source's channel at volume × `volumeScale`, cutting what
    // plays there; `clip` stays as it is.
    bool PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
    void Stop();
    bool IsPlaying() const;
    void SetVolume(float value);
    // The channel it owns, or -1 before it first played.
    int Channel() const { return channel; }

    // How many channels sources hold now.
    static int ChannelsInUse();

private:
    bool PlayOn(const AudioClip* what, float volumeScale, bool looping);
    void ApplyVolume();

    int channel = -1;
    float scale = 1;           // of the clip now playing (one-shots)
    float appliedVolume = -1;  // what the backend was told last
};

}  // namespace engine
