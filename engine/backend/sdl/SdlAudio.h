// SdlAudio: the desktop window's sound, used by SdlBackend. SDL_mixer is loaded with the
// first sound played (it brings some forty libraries a silent session never needs). The
// mixer runs in 32-bit float at half level, so sounds can sum past full scale; a limiter on
// the final mix brings them back under the ceiling. Music streams from its file and its level
// follows the mix (base level, ducking under sounds, fades) one mixer buffer at a time on the
// audio thread, so it keeps moving while the frame loop sleeps; sound channels get their
// volume changes as sample-by-sample ramps, so a mute never clicks. A new track waits for the
// old one to fade out (the mixer streams one at a time).
//
// Recording: with a file given, the sound goes through SDL's disk driver into that file (raw
// 32-bit float) at the pace of real time, and a fixed-step run's frames wait for the sound to
// catch up with their clock, so a script never runs ahead of what it hears. (On a machine too
// slow for real time the sound runs ahead instead; the log gives each sound's place in the
// recording either way.)
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Backend.h"

namespace engine {

class SdlAudio {
public:
    // `now`: the backend's clock (seconds); `recordFile` empty: play on the system's sound.
    SdlAudio(bool wanted, std::string recordFile, std::function<double()> now);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    AudioClipId Load(const std::filesystem::path& file);
    void Play(int channel, AudioClipId clip, float volume, bool loop);
    void Stop(int channel);
    void SetVolume(int channel, float volume);
    bool IsPlaying(int channel);
    void SetMix(const AudioMix& mix);
    // Main-thread work the mixer waits for (the next track once the last has faded out).
    void Pump();
    // Recording at fixed steps: returns once the sound written has reached `now`.
    void WaitForOutput(double now);

    struct State;

private:
    bool Open();
    std::unique_ptr<State> s;
};

}  // namespace engine
