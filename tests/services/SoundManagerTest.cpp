#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/assets/Assets.h"
#include "engine/platform/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "services/SoundClick.h"
#include "services/SoundManager.h"

namespace {

class SoundManagerTest : public ServicesFixture {
protected:
    engine::Connections connections;
    SoundManager* sm = nullptr;
    void SetUp() override {
        ServicesFixture::SetUp();
        sm = SoundManager::Ensure();
        ASSERT_NE(sm, nullptr);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        ServicesFixture::TearDown();
    }
    // A clip of a known length that needs no file.
    const engine::AudioClip* Clip(const std::string& name, float seconds) {
        auto c = std::make_unique<engine::AudioClip>();
        c->name = "test/" + name;
        c->length = seconds;
        c->id = 900 + static_cast<engine::AudioClipId>(name.size());
        return static_cast<const engine::AudioClip*>(engine->GetResources().Put(std::move(c)));
    }
    int FreeChannels() const { return static_cast<int>(sm->soundsStack.size()); }
    int Playing() const { return static_cast<int>(sm->soundsPlaying.size()); }
};

TEST_F(SoundManagerTest, ShippedClipsAreAssignedAndMeasured) {
    for (const auto* clip :
         {sm->MusicMain, sm->MusicGamePlay, sm->AnswearCorrect, sm->AnswearWrong, sm->LevelWin, sm->LeveLose,
          sm->ButtonClick, sm->LevelUp, sm->CoinsPaid, sm->ModeUnlocked})
        ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(sm->ClipLength(sm->ButtonClick), 0.07, 0.005);
    EXPECT_NEAR(sm->ClipLength(sm->MusicMain), 60.0, 0.01);
    EXPECT_NEAR(sm->ClipLength(sm->MusicGamePlay), 64.0, 0.01);
    EXPECT_EQ(FreeChannels(), SoundManager::kPoolSize);
}

TEST_F(SoundManagerTest, ElevenOverlappingSoundsGrowThePoolByOneAndAllComeBack) {
    const auto* clip = Clip("beep", 0.5f);
    for (int i = 0; i < 11; ++i) sm->Play(clip);
    EXPECT_EQ(Playing(), 11);
    EXPECT_EQ(FreeChannels(), 0);
    EXPECT_EQ(sm->gameObject().ChildCount(), 12);  // music + 10 + one clone
    EXPECT_EQ(sm->soundsPlaying.back()->gameObject().name, "Sound [beep]");
    // Real time: a stopped game clock does not keep channels busy.
    engine::Time::SetTimeScale(0);
    Seconds(0.6);
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(FreeChannels(), 11);
    for (auto* c : sm->soundsStack) {
        EXPECT_EQ(c->gameObject().name, "Sound");
        EXPECT_FALSE(c->gameObject().ActiveSelf());
        EXPECT_EQ(c->clip, nullptr);
    }
}

// A channel stopped early and given to the next sound must not be freed by the first
// sound's timer.
TEST_F(SoundManagerTest, AnEarlierTimerDoesNotCutTheNextSoundOnTheSameChannel) {
    const auto* longOne = Clip("long", 1.0f);
    const auto* next = Clip("next-one", 2.0f);
    sm->Play(longOne);
    engine::AudioSource* channel = sm->soundsPlaying.front();
    Seconds(0.5);
    sm->Stop(longOne);
    sm->Play(next);
    ASSERT_EQ(sm->soundsPlaying.front(), channel);
    Seconds(0.7);  // past the first sound's end
    EXPECT_EQ(Playing(), 1);
    EXPECT_TRUE(channel->IsPlaying());
    Seconds(1.4);
    EXPECT_EQ(Playing(), 0);
}

TEST_F(SoundManagerTest, SoundVolumeAppliesToPlayingChannelsAtOnce) {
    const auto* clip = Clip("tone", 2.0f);
    sm->Play(clip);
    int ch = sm->soundsPlaying.front()->Channel();
    sm->SetSoundVolume(0);
    EXPECT_EQ(backend.Channels().at(ch).volume, 0);
    sm->SetSoundVolume(1);
    EXPECT_EQ(backend.Channels().at(ch).volume, 1);
    sm->SetSoundVolume(0.5f);
    sm->Play(clip);
    EXPECT_EQ(backend.Channels().at(sm->soundsPlaying.back()->Channel()).volume, 0.5f);
}

TEST_F(SoundManagerTest, MusicSwitchesTracksAndKeepsTheOneAlreadyPlaying) {
    sm->PlayMusic(false);
    int ch = sm->music->Channel();
    ASSERT_GT(ch, 0);
    EXPECT_EQ(sm->music->gameObject().name, "Music [music_menu]");
    EXPECT_TRUE(backend.Channels().at(ch).loop);
    const double startedAt = backend.Channels().at(ch).endsAt;
    Seconds(0.5);
    sm->PlayMusic(false);  // already on: not restarted
    EXPECT_EQ(backend.Channels().at(ch).endsAt, startedAt);
    sm->PlayMusic(true);
    EXPECT_EQ(sm->music->clip, sm->MusicGamePlay);
    EXPECT_EQ(sm->music->gameObject().name, "Music [music_gameplay]");
    sm->SetMusicVolume(0);
    EXPECT_EQ(backend.Channels().at(ch).volume, 0);
    sm->StopMusic();
    EXPECT_FALSE(backend.Channels().at(ch).playing);
    EXPECT_EQ(sm->music->gameObject().name, "Music [None]");
    sm->MusicGamePlay = nullptr;
    engine::LogCapture log;
    sm->PlayMusic(true);
    EXPECT_TRUE(log.Contains("Music clip is null"));
}

TEST_F(SoundManagerTest, ClickPlaysOwnClipOrTheSharedOne) {
    engine::LogCapture log;
    sm->Play(nullptr);
    EXPECT_TRUE(log.Contains("Clip is null!"));
    EXPECT_EQ(Playing(), 0);

    auto* own = Canvas().CreateChild("Own");
    own->AddComponent<engine::Button>();
    own->SetActive(false);
    own->AddComponent<SoundClick>()->clip = Clip("own", 1);
    own->SetActive(true);
    auto* shared = Canvas().CreateChild("Shared");
    shared->AddComponent<engine::Button>();
    shared->SetActive(false);
    shared->AddComponent<SoundClick>();
    shared->SetActive(true);
    own->GetComponent<engine::Button>()->Click();
    shared->GetComponent<engine::Button>()->Click();
    ASSERT_EQ(Playing(), 2);
    EXPECT_EQ(sm->soundsPlaying[0]->clip->name, "test/own");
    EXPECT_EQ(sm->soundsPlaying[1]->clip, sm->ButtonClick);
}

TEST_F(SoundManagerTest, EveryButtonClicksOnceThroughTheSharedHook) {
    auto* plain = Canvas().CreateChild("Plain")->AddComponent<engine::Button>();
    auto* quiet = Canvas().CreateChild("Quiet")->AddComponent<engine::Button>();
    quiet->clickSound = false;
    auto* closing = Canvas().CreateChild("Closing")->AddComponent<engine::Button>();
    connections.Add(closing->onClick.Add([closing] { closing->gameObject().Destroy(); }));
    plain->Click();
    ASSERT_EQ(Playing(), 1);
    EXPECT_EQ(sm->soundsPlaying[0]->clip, sm->ButtonClick);
    quiet->Click();
    EXPECT_EQ(Playing(), 1);
    closing->Click();  // its listener closes it: the click still sounds
    Frames(1);
    EXPECT_EQ(Playing(), 2);
    // A turned-off click is not interactable: no sound either.
    plain->interactable = false;
    plain->Click();
    EXPECT_EQ(Playing(), 2);
}

TEST_F(SoundManagerTest, TheLayoutSetsTheMixTheBackendApplies) {
    // data/layouts/services/SoundManager.json: music 3 dB down, 8 dB dip, 0.3 s fades, -1 dBFS ceiling.
    EXPECT_NEAR(backend.mix.musicGain, 0.708f, 0.002f);
    EXPECT_NEAR(backend.mix.duckGain, 0.398f, 0.002f);
    EXPECT_NEAR(backend.mix.musicFade, 0.3f, 1e-6f);
    EXPECT_NEAR(backend.mix.duckAttack, 0.04f, 1e-6f);
    EXPECT_NEAR(backend.mix.ceiling, 0.891f, 0.002f);
}

}  // namespace
