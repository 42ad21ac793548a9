#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr int kChannels = 64;
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 512;  // 11.6 ms: the step of the music's level changes
// Everything is mixed at this level and brought back up after the limiter: sums of up to
// twice full scale stay exact in the mixer.
constexpr float kHeadroom = 0.5f;
constexpr float kLimiterRelease = 0.1f;  // seconds
// Looping sounds whose file is larger than this are streamed (music), not decoded whole.
constexpr std::uintmax_t kStreamedBytes = 32 * 1024;

// A sound card or a sound server to play on. Without either SDL's audio drivers open nothing,
// and only loading them (the sound server's client and its codecs) costs some 4 MB.
bool HasSoundOutput() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;  // chosen by hand
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("pcm", 0) == 0 && name.back() == 'p') return true;  // an ALSA playback device
    }
    std::vector<std::filesystem::path> sockets = {"/run/pulse/native", "/var/run/pulse/native"};
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
        for (const char* s : {"pulse/native", "pipewire-0"})
            sockets.push_back(std::filesystem::path(runtime) / s);
    for (const auto& s : sockets)
        if (std::filesystem::exists(s, ec)) return true;
    return std::filesystem::exists("/dev/dsp", ec);
}

// SDL_mixer's functions, found when it is loaded.
struct Mixer {
    void* lib = nullptr;
    int (*OpenAudio)(int, Uint16, int, int) = nullptr;
    int (*QuerySpec)(int*, Uint16*, int*) = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int) = nullptr;
    void (*FreeChunk)(Mix_Chunk*) = nullptr;
    int (*HaltChannel)(int) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*Volume)(int, int) = nullptr;
    int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
    int (*Playing)(int) = nullptr;
    void (*Quit)() = nullptr;
    Mix_Music* (*LoadMUS)(const char*) = nullptr;
    void (*FreeMusic)(Mix_Music*) = nullptr;
    int (*PlayMusic)(Mix_Music*, int) = nullptr;
    int (*HaltMusic)() = nullptr;
    int (*VolumeMusic)(int) = nullptr;
    int (*RegisterEffect)(int, Mix_EffectFunc_t, Mix_EffectDone_t, void*) = nullptr;
    void (*SetPostMix)(void (*)(void*, Uint8*, int), void*) = nullptr;

    template <class F>
    bool Find(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(lib, name));
        return f != nullptr;
    }
    // Empty on success, otherwise why not.
    std::string Load() {
        lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return dlerror();
        if (Find(OpenAudio, "Mix_OpenAudio") && Find(QuerySpec, "Mix_QuerySpec") &&
            Find(AllocateChannels, "Mix_AllocateChannels") && Find(LoadWAV_RW, "Mix_LoadWAV_RW") &&
            Find(FreeChunk, "Mix_FreeChunk") && Find(HaltChannel, "Mix_HaltChannel") &&
            Find(CloseAudio, "Mix_CloseAudio") && Find(Volume, "Mix_Volume") &&
            Find(PlayChannelTimed, "Mix_PlayChannelTimed") && Find(Playing, "Mix_Playing") &&
            Find(Quit, "Mix_Quit") && Find(LoadMUS, "Mix_LoadMUS") && Find(FreeMusic, "Mix_FreeMusic") &&
            Find(PlayMusic, "Mix_PlayMusic") && Find(HaltMusic, "Mix_HaltMusic") &&
            Find(VolumeMusic, "Mix_VolumeMusic") && Find(RegisterEffect, "Mix_RegisterEffect") &&
            Find(SetPostMix, "Mix_SetPostMix"))
            return {};
        dlclose(lib);
        *this = Mixer{};
        return "SDL_mixer lacks a function the game uses";
    }
    void Unload() {
        if (lib) dlclose(lib);
        *this = Mixer{};
    }
};

float MoveTowards(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

std::string Seconds(double s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", s);
    return b;
}

}  // namespace

struct SdlAudio::State {
    bool wanted = false, tried = false, open = false;
    std::string recordFile;
    std::function<double()> now;
    double openedAt = 0;
    Mixer mixer;
    int frequency = kFrequency, outChannels = 2;
    Uint32 wakeEvent = 0;

    struct Clip {
        std::string file;
        Mix_Chunk* chunk = nullptr;
        bool broken = false;
    };
    std::vector<Clip> clips{Clip{}};  // id 0 is "no clip"

    // One mixer channel playing a sound. `target` is set on the main thread, the rest is the
    // audio thread's (set on the main thread only while the channel is silent).
    struct Voice {
        std::atomic<float> target{0};
        float gain = 0;
        float step = 1;      // gain change per frame
        std::atomic<bool> sound{false};  // a one-shot: the music dips under it
    };
    std::array<Voice, kChannels> voices;

    // Guards the fields below between the main thread and the audio thread. The main thread
    // never calls the mixer while holding it (the audio thread holds the mixer's own lock).
    std::mutex lock;
    AudioMix mix;
    int musicChannel = -1;        // the engine channel the stream plays for
    Mix_Music* stream = nullptr;  // main thread only
    AudioClipId streamClip = 0;
    AudioClipId nextClip = 0;  // waits for the stream to fade out
    float nextVolume = 1;
    bool stopping = false;
    float volume = 1;                                           // the music's volume, asked for
    float volumeNow = 0, fade = 0, fadeTarget = 0, duckDb = 0;  // audio thread
    bool woke = false;
    float limiterGain = 1;  // audio thread
    std::atomic<long long> framesWritten{0};

    bool Recording() const { return !recordFile.empty(); }
    void Note(const std::string& what) {
        if (Recording() && open)
            Log::Info("audio at " + Seconds(static_cast<double>(framesWritten.load()) / frequency) +
                      " s: " + what);
    }
    std::string Name(AudioClipId id) const {
        return id < clips.size() ? std::filesystem::path(clips[id].file).stem().string() : std::string("?");
    }
    static void VoiceEffect(int, void* stream, int len, void* data);
    static void PostMix(void* data, Uint8* stream, int len);
    void StartStream(AudioClipId clip, float volume);
};

// Ramps the channel's volume sample by sample.
void SdlAudio::State::VoiceEffect(int, void* stream, int len, void* data) {
    auto* v = static_cast<Voice*>(data);
    auto* f = static_cast<float*>(stream);
    const int samples = len / static_cast<int>(sizeof(float));
    const float target = v->target.load(std::memory_order_relaxed);
    const int stride = 2;  // the device's channel count is fixed at open (checked there)
    for (int i = 0; i + stride <= samples; i += stride) {
        if (v->gain != target) v->gain = MoveTowards(v->gain, target, v->step);
        f[i] *= v->gain;
        f[i + 1] *= v->gain;
    }
}

// After each buffer is mixed: moves the music's level along and limits the mix.
void SdlAudio::State::PostMix(void* data, Uint8* stream, int len) {
    auto* s = static_cast<State*>(data);
    auto* f = reinterpret_cast<float*>(stream);
    const int frames = len / static_cast<int>(sizeof(float)) / s->outChannels;
    const float dt = static_cast<float>(frames) / static_cast<float>(s->frequency);
    bool cue = false;
    for (int i = 1; i < kChannels && !cue; ++i)
        if (s->voices[static_cast<std::size_t>(i)].sound &&
            s->voices[static_cast<std::size_t>(i)].target.load() > 0 && s->mixer.Playing(i))
            cue = true;
    int musicVolume = -1;
    float ceiling = 1;
    {
        std::lock_guard<std::mutex> g(s->lock);
        const AudioMix& m = s->mix;
        ceiling = m.ceiling;
        const float duckDb = 20 * std::log10(std::max(m.duckGain, 1e-4f));
        const float target = cue ? duckDb : 0;
        const float rate = -duckDb / std::max(cue ? m.duckAttack : m.duckRelease, 1e-3f);  // dB a second
        s->duckDb = MoveTowards(s->duckDb, target, rate * dt);
        const float fadeStep = dt / std::max(m.musicFade, 1e-3f);
        s->fade = MoveTowards(s->fade, s->fadeTarget, fadeStep);
        s->volumeNow = MoveTowards(s->volumeNow, s->volume, fadeStep);
        if (s->streamClip) {
            const float gain =
                kHeadroom * m.musicGain * s->volumeNow * s->fade * std::pow(10.f, s->duckDb / 20);
            musicVolume = static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME));
        }
        if (s->fade == 0 && s->fadeTarget == 0 && (s->nextClip || s->stopping) && !s->woke) {
            s->woke = true;  // the frame loop may be asleep: wake it to go on
            SDL_Event e{};
            e.type = s->wakeEvent;
            SDL_PushEvent(&e);
        }
    }
    if (musicVolume >= 0) s->mixer.VolumeMusic(musicVolume);
    const float release = 1 - std::exp(-1.f / (kLimiterRelease * static_cast<float>(s->frequency)));
    const float up = 1 / kHeadroom;
    float g = s->limiterGain;
    for (int i = 0; i < frames; ++i) {
        float* frame = f + static_cast<std::ptrdiff_t>(i) * s->outChannels;
        float peak = 0;
        for (int c = 0; c < s->outChannels; ++c) peak = std::max(peak, std::fabs(frame[c] * up));
        if (peak * g > ceiling) g = ceiling / peak;
        for (int c = 0; c < s->outChannels; ++c) frame[c] = std::clamp(frame[c] * up * g, -ceiling, ceiling);
        g += (1 - g) * release;
    }
    s->limiterGain = g;
    s->framesWritten.fetch_add(frames);
}

SdlAudio::SdlAudio(bool wanted, std::string recordFile, std::function<double()> now)
    : s(std::make_unique<State>()) {
    s->wanted = wanted || !recordFile.empty();
    s->recordFile = std::move(recordFile);
    s->now = std::move(now);
}

SdlAudio::~SdlAudio() {
    if (!s->open) return;
    s->mixer.HaltMusic();
    if (s->stream) s->mixer.FreeMusic(s->stream);
    s->mixer.HaltChannel(-1);
    for (auto& c : s->clips)
        if (c.chunk) s->mixer.FreeChunk(c.chunk);
    s->mixer.SetPostMix(nullptr, nullptr);
    s->mixer.CloseAudio();
    s->mixer.Quit();
    s->mixer.Unload();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
    if (s->open || s->tried) return s->open;
    s->tried = true;
    if (!s->wanted) return false;
    auto fail = [](const std::string& why) {
        Log::Warning("no sound: " + why);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    if (s->Recording()) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", s->recordFile.c_str(), 1);
    } else if (!HasSoundOutput()) {
        Log::Warning("no sound: no sound device or sound server");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    // A device first, with SDL alone: without one the mixer is never loaded.
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    const SDL_AudioDeviceID probe =
        SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (probe == 0) return fail(SDL_GetError());
    SDL_CloseAudioDevice(probe);
    if (std::string why = s->mixer.Load(); !why.empty()) return fail(why);
    if (s->mixer.OpenAudio(kFrequency, AUDIO_F32SYS, 2, kBufferFrames) != 0) {
        const std::string why = SDL_GetError();
        s->mixer.Quit();
        s->mixer.Unload();
        return fail(why);
    }
    Uint16 format = 0;
    s->mixer.QuerySpec(&s->frequency, &format, &s->outChannels);
    if (format != AUDIO_F32SYS || s->outChannels != 2) {
        s->mixer.CloseAudio();
        s->mixer.Quit();
        s->mixer.Unload();
        return fail("the mixer opened in another format than 32-bit float stereo");
    }
    s->mixer.AllocateChannels(kChannels);
    s->wakeEvent = SDL_RegisterEvents(1);
    s->mixer.SetPostMix(&State::PostMix, s.get());
    s->open = true;
    s->openedAt = s->now();
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("audio: mixer opened on the ") + (driver ? driver : "?") + " driver, " +
              std::to_string(s->frequency) + " Hz, 32-bit float, " + std::to_string(s->outChannels) +
              " channels, " + std::to_string(kBufferFrames) + "-frame buffers" +
              (s->Recording() ? ", recording to " + s->recordFile : std::string()));
    return true;
}

AudioClipId SdlAudio::Load(const std::filesystem::path& file) {
    // Decoded when first played: a screen's sounds cost nothing until then.
    s->clips.push_back({file.string(), nullptr, false});
    return static_cast<AudioClipId>(s->clips.size() - 1);
}

void SdlAudio::State::StartStream(AudioClipId clip, float vol) {
    // Main thread, without the lock: the mixer calls take the mixer's own.
    if (stream) {
        mixer.HaltMusic();
        mixer.FreeMusic(stream);
        stream = nullptr;
    }
    Mix_Music* next = mixer.LoadMUS(clips[clip].file.c_str());
    if (next) {
        mixer.VolumeMusic(0);  // fades in from silence
        if (mixer.PlayMusic(next, -1) != 0) {
            mixer.FreeMusic(next);
            next = nullptr;
        }
    }
    if (!next) Log::Warning(clips[clip].file + ": music not played (" + SDL_GetError() + ")");
    std::lock_guard<std::mutex> g(lock);
    stream = next;
    streamClip = next ? clip : 0;
    volume = vol;
    volumeNow = vol;
    fade = 0;
    fadeTarget = next ? 1.f : 0.f;
    woke = false;
    if (!next) musicChannel = -1;
}

void SdlAudio::Play(int channel, AudioClipId clip, float volume, bool loop) {
    if (clip == 0 || clip >= s->clips.size() || channel < 0 || channel >= kChannels || !Open()) return;
    State::Clip& c = s->clips[clip];
    volume = std::clamp(volume, 0.f, 1.f);
    std::error_code ec;
    bool streamed = loop && !c.broken && std::filesystem::file_size(c.file, ec) > kStreamedBytes && !ec;
    bool musicHere = false;
    {
        std::lock_guard<std::mutex> g(s->lock);
        musicHere = s->musicChannel == channel;
        // The mixer streams one piece: another channel's loop meanwhile plays from memory.
        if (streamed && !musicHere && s->musicChannel >= 0) streamed = false;
    }
    if (musicHere && !streamed) Stop(channel);
    if (streamed) {
        s->mixer.HaltChannel(channel);
        s->Note("music " + s->Name(clip) + " asked for on channel " + std::to_string(channel));
        std::unique_lock<std::mutex> g(s->lock);
        if (s->streamClip == 0) {
            s->musicChannel = channel;
            g.unlock();
            s->StartStream(clip, volume);
            return;
        }
        s->musicChannel = channel;
        s->stopping = false;
        if (clip == s->streamClip && s->nextClip == 0) {
            s->volume = volume;  // the same track goes on (back up, if it was fading out)
            s->fadeTarget = 1;
            return;
        }
        s->nextClip = clip;  // starts once this one has faded out
        s->nextVolume = volume;
        s->fadeTarget = 0;
        s->woke = false;
        return;
    }
    if (!c.chunk && !c.broken) {
        c.chunk = s->mixer.LoadWAV_RW(SDL_RWFromFile(c.file.c_str(), "rb"), 1);
        if (!c.chunk) {
            c.broken = true;  // warned once
            Log::Warning(c.file + ": sound not decoded (" + SDL_GetError() + ")");
        }
    }
    if (!c.chunk) return;
    // Halting drops the channel's ramp; a silent channel takes a new one without a race.
    s->mixer.HaltChannel(channel);
    State::Voice& v = s->voices[static_cast<std::size_t>(channel)];
    float soundFade = 0.02f;
    {
        std::lock_guard<std::mutex> g(s->lock);
        soundFade = s->mix.soundFade;
    }
    v.step = kHeadroom / std::max(soundFade * static_cast<float>(s->frequency), 1.f);
    v.target.store(volume * kHeadroom);
    v.gain = volume * kHeadroom;
    v.sound = !loop;
    s->mixer.Volume(channel, MIX_MAX_VOLUME);
    s->mixer.RegisterEffect(channel, &State::VoiceEffect, nullptr, &v);
    s->Note("play " + s->Name(clip) + " on channel " + std::to_string(channel) + " at volume " +
            Seconds(volume));
    s->mixer.PlayChannelTimed(channel, c.chunk, loop ? -1 : 0, -1);
}

void SdlAudio::Stop(int channel) {
    if (!s->open || channel < 0 || channel >= kChannels) return;
    {
        std::lock_guard<std::mutex> g(s->lock);
        if (channel == s->musicChannel) {
            if (s->streamClip) {  // fades out, then the stream is dropped
                s->stopping = true;
                s->nextClip = 0;
                s->fadeTarget = 0;
                s->woke = false;
            }
            s->musicChannel = -1;
        }
    }
    if (s->mixer.Playing(channel)) s->Note("stop channel " + std::to_string(channel));
    s->mixer.HaltChannel(channel);
}

void SdlAudio::SetVolume(int channel, float volume) {
    if (!s->open || channel < 0 || channel >= kChannels) return;
    volume = std::clamp(volume, 0.f, 1.f);
    s->Note("channel " + std::to_string(channel) + " volume " + Seconds(volume));
    {
        std::lock_guard<std::mutex> g(s->lock);
        if (channel == s->musicChannel) {
            if (s->nextClip)
                s->nextVolume = volume;
            else
                s->volume = volume;
            return;
        }
    }
    s->voices[static_cast<std::size_t>(channel)].target.store(volume * kHeadroom);
}

bool SdlAudio::IsPlaying(int channel) {
    if (!s->open || channel < 0 || channel >= kChannels) return false;
    {
        std::lock_guard<std::mutex> g(s->lock);
        if (channel == s->musicChannel) return s->streamClip != 0 || s->nextClip != 0;
    }
    return s->mixer.Playing(channel) != 0;
}

void SdlAudio::SetMix(const AudioMix& mix) {
    std::lock_guard<std::mutex> g(s->lock);
    s->mix = mix;
}

void SdlAudio::Pump() {
    if (!s->open) return;
    AudioClipId next = 0;
    float volume = 1;
    bool stop = false;
    {
        std::lock_guard<std::mutex> g(s->lock);
        if (s->fade > 0 || s->fadeTarget > 0) return;
        next = s->nextClip;
        volume = s->nextVolume;
        stop = s->stopping;
        s->nextClip = 0;
        s->stopping = false;
    }
    if (next) {
        s->Note("music " + s->Name(next) + " starts");
        s->StartStream(next, volume);
    } else if (stop && s->stream) {
        s->mixer.HaltMusic();
        s->mixer.FreeMusic(s->stream);
        std::lock_guard<std::mutex> g(s->lock);
        s->stream = nullptr;
        s->streamClip = 0;
    }
}

void SdlAudio::WaitForOutput(double now) {
    if (!s->open || !s->Recording()) return;
    const auto wanted = static_cast<long long>((now - s->openedAt) * s->frequency);
    // Bounded: a stalled device must not hang the run.
    for (int waited = 0; s->framesWritten.load() < wanted && waited < 2000; ++waited) SDL_Delay(1);
}

}  // namespace engine
