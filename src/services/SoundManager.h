// SoundManager: the game's one music channel and a pool of sound-effect channels, with a
// volume for each kind. Ten effect channels are made at creation; when all are busy the
// pool grows by cloning one. Every effect channel goes back to the pool after its clip's
// length in real time, so a paused game (time scale 0) still frees them. The clips are
// assigned in its layout (data/layouts/services/SoundManager.json); screens reach it through
// `SoundManager::instance`. The layout also sets the mix the backend applies (the music's
// base level, how far it dips under a sound, the fades, the limiter's ceiling), and the
// manager plays ButtonClick for every button that clicks (engine::Button::onAnyClick).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Event.h"
#include "engine/scene/Component.h"

class SoundManager : public engine::ComponentT<SoundManager> {
public:
    static constexpr const char* kTypeName = "SoundManager";
    static constexpr int kPoolSize = 10;

    const engine::AudioClip* MusicMain = nullptr;
    const engine::AudioClip* MusicGamePlay = nullptr;
    const engine::AudioClip* AnswearCorrect = nullptr;
    const engine::AudioClip* AnswearWrong = nullptr;
    const engine::AudioClip* LevelWin = nullptr;
    const engine::AudioClip* LeveLose = nullptr;
    const engine::AudioClip* ButtonClick = nullptr;
    const engine::AudioClip* LevelUp = nullptr;       // the experience level rose
    const engine::AudioClip* CoinsPaid = nullptr;     // a reward paid in coins (CoinsMapper::Pay)
    const engine::AudioClip* ModeUnlocked = nullptr;  // a mode opened, by experience or bought

    static inline SoundManager* instance = nullptr;

    engine::AudioSource* music = nullptr;
    std::vector<engine::AudioSource*> soundsStack;    // free effect channels
    std::vector<engine::AudioSource*> soundsPlaying;  // busy ones, in start order
    float volumeMusic = 1;
    float volumeSound = 1;

    // The mix, in decibels and seconds (see engine::AudioMix).
    float musicLevelDb = 0;
    float duckDb = 0;
    float duckAttack = 0.04f, duckRelease = 0.4f;
    float musicFade = 0.25f, soundFade = 0.02f;
    float ceilingDb = -1;

    SoundManager() = default;
    ~SoundManager() override;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void Play(const engine::AudioClip* clip);
    // Frees the first channel playing `clip`, if any.
    void Stop(const engine::AudioClip* clip);
    // The gameplay track when `gameplay`, else the menu track; keeps playing when already on it.
    void PlayMusic(bool gameplay);
    void StopMusic();
    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);

    // The manager, loading its layout under the canvas when there is none yet.
    static SoundManager* Ensure();
    // How long a clip plays, in seconds: its known length, else measured from its file.
    float ClipLength(const engine::AudioClip* clip);

private:
    void Release(engine::AudioSource* channel);
    void ApplyMix();
    engine::Connection clickHook;
    std::unordered_map<const engine::AudioSource*, std::uint64_t> playTokens;  // stale releases do nothing
    std::uint64_t lastToken = 0;
    std::unordered_set<const engine::AudioClip*> warnedLength;  // clips whose length was unknown, told once
};
