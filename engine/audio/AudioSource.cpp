#include "engine/audio/AudioSource.h"

#include <bitset>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

std::bitset<AudioSource::kMaxChannels> taken;

int AcquireChannel() {
    for (int i = 1; i < AudioSource::kMaxChannels; ++i)
        if (!taken[static_cast<std::size_t>(i)]) {
            taken[static_cast<std::size_t>(i)] = true;
            return i;
        }
    return -1;
}

void ReleaseChannel(int channel) {
    if (channel > 0 && channel < AudioSource::kMaxChannels) taken[static_cast<std::size_t>(channel)] = false;
}

}  // namespace

AudioSource::~AudioSource() {
    if (channel < 0) return;
    if (Engine::Exists()) Engine::Current().GetBackend().StopAudio(channel);
    ReleaseChannel(channel);
}

int AudioSource::ChannelsInUse() {
    return static_cast<int>(taken.count());
}

void AudioSource::Reflect(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("volume", volume);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    // Lets tweens and game code change `volume` directly.
    if (channel >= 0 && volume != appliedVolume) ApplyVolume();
}

bool AudioSource::Play() {
    return PlayOn(clip, 1, loop);
}

bool AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    return PlayOn(oneShot, volumeScale, false);
}

bool AudioSource::PlayOn(const AudioClip* what, float volumeScale, bool looping) {
    if (!what || !Engine::Exists()) return false;
    if (!IsActiveAndEnabled()) {
        Log::Warning("cannot play '" + what->name + "' on the disabled audio source '" + gameObject().Path() +
                     "'");
        return false;
    }
    if (channel < 0) channel = AcquireChannel();
    if (channel < 0) {
        Log::Warning("no free audio channel for '" + what->name + "'");
        return false;
    }
    scale = volumeScale;
    Engine::Current().GetBackend().PlayAudio(channel, what->id, Clamp01(Clamp01(volume) * scale), looping);
    appliedVolume = volume;
    return true;
}

void AudioSource::Stop() {
    if (channel >= 0 && Engine::Exists()) Engine::Current().GetBackend().StopAudio(channel);
}

bool AudioSource::IsPlaying() const {
    return channel >= 0 && Engine::Exists() && Engine::Current().GetBackend().IsAudioPlaying(channel);
}

void AudioSource::SetVolume(float value) {
    volume = Clamp01(value);
    if (channel >= 0) ApplyVolume();
}

void AudioSource::ApplyVolume() {
    appliedVolume = volume;
    if (Engine::Exists())
        Engine::Current().GetBackend().SetAudioVolume(channel, Clamp01(Clamp01(volume) * scale));
}

}  // namespace engine
