// SdlBackend's sound: handed on to SdlAudio, which opens the device with the first sound.
#include "engine/backend/sdl/SdlBackend.h"

namespace engine {

AudioClipId SdlBackend::LoadAudio(const std::filesystem::path& file) {
    return audio->Load(file);
}

void SdlBackend::PlayAudio(int channel, AudioClipId clip, float volume, bool loop) {
    audio->Play(channel, clip, volume, loop);
}

void SdlBackend::StopAudio(int channel) {
    audio->Stop(channel);
}

void SdlBackend::SetAudioVolume(int channel, float volume) {
    audio->SetVolume(channel, volume);
}

bool SdlBackend::IsAudioPlaying(int channel) {
    return audio->IsPlaying(channel);
}

void SdlBackend::SetAudioMix(const AudioMix& mix) {
    audio->SetMix(mix);
}

}  // namespace engine
