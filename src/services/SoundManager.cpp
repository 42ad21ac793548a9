#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

namespace {

// Played length when a file cannot be measured: long enough for any effect the game has.
constexpr float kUnknownLength = 3.f;

std::string ShortName(const engine::AudioClip& clip) {
    auto slash = clip.name.rfind('/');
    return slash == std::string::npos ? clip.name : clip.name.substr(slash + 1);
}

}  // namespace

SoundManager::~SoundManager() {
    if (instance == this) instance = nullptr;
}

void SoundManager::Reflect(engine::FieldVisitor& v) {
    v.Field("MusicMain", MusicMain);
    v.Field("MusicGamePlay", MusicGamePlay);
    v.Field("AnswearCorrect", AnswearCorrect);
    v.Field("AnswearWrong", AnswearWrong);
    v.Field("LevelWin", LevelWin);
    v.Field("LeveLose", LeveLose);
    v.Field("ButtonClick", ButtonClick);
    v.Field("LevelUp", LevelUp);
    v.Field("CoinsPaid", CoinsPaid);
    v.Field("ModeUnlocked", ModeUnlocked);
    v.Field("musicLevelDb", musicLevelDb);
    v.Field("duckDb", duckDb);
    v.Field("duckAttack", duckAttack);
    v.Field("duckRelease", duckRelease);
    v.Field("musicFade", musicFade);
    v.Field("soundFade", soundFade);
    v.Field("ceilingDb", ceilingDb);
}

void SoundManager::ApplyMix() {
    if (!engine::Engine::Exists()) return;
    auto gain = [](float db) { return std::pow(10.f, std::min(db, 0.f) / 20); };
    engine::AudioMix mix;
    mix.musicGain = gain(musicLevelDb);
    mix.duckGain = gain(duckDb);
    mix.duckAttack = std::max(duckAttack, 0.f);
    mix.duckRelease = std::max(duckRelease, 0.f);
    mix.musicFade = std::max(musicFade, 0.f);
    mix.soundFade = std::max(soundFade, 0.f);
    mix.ceiling = gain(ceilingDb);
    engine::Engine::Current().GetBackend().SetAudioMix(mix);
}

void SoundManager::Awake() {
    instance = this;
    volumeMusic = 1;
    volumeSound = 1;
    engine::GameObject* m = gameObject().CreateChild("_music");
    music = m->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;
    for (int i = 0; i < kPoolSize; ++i) {
        engine::GameObject* s = gameObject().CreateChild("_sound");
        s->SetActive(false);
        auto* source = s->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        soundsStack.push_back(source);
    }
    ApplyMix();
    if (!clickHook.Connected())
        clickHook = engine::Button::onAnyClick.Add([this] {
            if (ButtonClick) Play(ButtonClick);
        });
}

void SoundManager::OnDestroy() {
    engine::Tweens::Kill(this);  // pending releases point at this manager
    clickHook.Reset();
    if (instance == this) instance = nullptr;
}

void SoundManager::Play(const engine::AudioClip* clip) {
    if (!clip) {
        engine::Log::Warning("Clip is null!");
        return;
    }
    engine::AudioSource* channel = nullptr;
    if (!soundsStack.empty()) {
        channel = soundsStack.back();
        soundsStack.pop_back();
    } else if (!soundsPlaying.empty()) {
        engine::GameObject* copy =
            engine::GameObject::Instantiate(soundsPlaying.front()->gameObject(), &gameObject());
        copy->name = "Sound";
        copy->SetActive(false);
        channel = copy->GetComponent<engine::AudioSource>();
        channel->Stop();
        channel->clip = nullptr;
        channel->loop = false;
        channel->playOnAwake = false;
    }
    if (!channel) return;  // only when the pool was never made (no Awake yet)
    channel->gameObject().name = "Sound [" + ShortName(*clip) + "]";
    channel->clip = clip;
    channel->volume = volumeSound;
    channel->gameObject().SetActive(true);
    channel->Play();
    soundsPlaying.push_back(channel);
    channel->gameObject().SetSiblingIndex(static_cast<int>(soundsPlaying.size()));

    const std::uint64_t token = ++lastToken;
    playTokens[channel] = token;
    engine::Tweens::DelayedCall(*this, ClipLength(clip), [this, channel, token] {
        auto it = playTokens.find(channel);
        if (it != playTokens.end() && it->second == token) Release(channel);
    });
}

void SoundManager::Release(engine::AudioSource* channel) {
    auto it = std::find(soundsPlaying.begin(), soundsPlaying.end(), channel);
    if (it == soundsPlaying.end()) return;
    soundsPlaying.erase(it);
    playTokens.erase(channel);
    if (channel->IsPlaying()) channel->Stop();
    channel->clip = nullptr;
    channel->gameObject().name = "Sound";
    channel->gameObject().SetActive(false);
    soundsStack.push_back(channel);
}

void SoundManager::Stop(const engine::AudioClip* clip) {
    for (auto* channel : soundsPlaying)
        if (channel->clip == clip) {
            Release(channel);
            return;
        }
}

void SoundManager::PlayMusic(bool gameplay) {
    if (!music) return;
    const engine::AudioClip* track = gameplay ? MusicGamePlay : MusicMain;
    const bool playing = music->IsPlaying();
    if (playing && music->clip == track) return;
    if (!playing) StopMusic();
    music->clip = track;
    if (!track) {
        engine::Log::Warning("Music clip is null");
        return;
    }
    music->loop = true;
    music->volume = volumeMusic;
    music->gameObject().name = "Music [" + ShortName(*track) + "]";
    music->gameObject().SetActive(true);
    music->Play();
}

void SoundManager::StopMusic() {
    if (!music || !music->IsPlaying()) return;
    music->Stop();
    music->clip = nullptr;
    music->gameObject().name = "Music [None]";
    music->gameObject().SetActive(false);
}

void SoundManager::SetMusicVolume(float volume) {
    volumeMusic = volume;
    if (music) music->SetVolume(volume);
}

void SoundManager::SetSoundVolume(float volume) {
    volumeSound = volume;
    for (auto* channel : soundsPlaying) channel->SetVolume(volume);
}

float SoundManager::ClipLength(const engine::AudioClip* clip) {
    if (!clip) return 0;
    if (clip->length > 0) return clip->length;
    if (warnedLength.insert(clip).second)
        engine::Log::Warning("sound '" + clip->name + "': its length cannot be read; its channel is freed after " +
                             std::to_string(static_cast<int>(kUnknownLength)) + " s");
    return kUnknownLength;
}

SoundManager* SoundManager::Ensure() {
    if (instance || !engine::Engine::Exists()) return instance;
    engine::Layouts::Load("services/SoundManager", &engine::Engine::Current().Canvas());
    return instance;
}
