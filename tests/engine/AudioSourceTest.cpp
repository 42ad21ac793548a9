#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AudioSourceTest : public testing_support::EngineFixture {
protected:
    const AudioClip* ding = nullptr;
    const AudioClip* tune = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        ding = MakeClip("sfx/ding", 7, 0.5);
        tune = MakeClip("music/tune", 8, 30);
    }
    const AudioClip* MakeClip(const std::string& name, AudioClipId id, double seconds) {
        auto c = std::make_unique<AudioClip>();
        c->name = name;
        c->id = id;
        backend.SetClipLength(id, seconds);
        return static_cast<const AudioClip*>(engine->GetResources().Put(std::move(c)));
    }
    AudioSource* MakeSource(const std::string& name, const AudioClip* clip, bool playOnAwake = false) {
        GameObject* o = Canvas().CreateChild(name);
        auto s = std::make_unique<AudioSource>();
        s->clip = clip;
        s->playOnAwake = playOnAwake;
        return static_cast<AudioSource*>(o->AddComponent(std::move(s)));
    }
    const HeadlessBackend::Channel& On(const AudioSource& s) { return backend.Channels().at(s.Channel()); }
};

TEST_F(AudioSourceTest, EachSourcePlaysOnAChannelOfItsOwn) {
    AudioSource* a = MakeSource("A", ding);
    AudioSource* b = MakeSource("B", tune);
    b->loop = true;
    b->volume = 0.5f;
    EXPECT_EQ(a->Channel(), -1) << "no channel is taken before it is needed";
    ASSERT_TRUE(a->Play());
    ASSERT_TRUE(b->Play());
    EXPECT_GT(a->Channel(), 0) << "channel 0 is kept for music";
    EXPECT_GT(b->Channel(), 0);
    EXPECT_NE(a->Channel(), b->Channel());
    EXPECT_EQ(On(*a).clip, ding->id);
    EXPECT_FALSE(On(*a).loop);
    EXPECT_EQ(On(*b).clip, tune->id);
    EXPECT_TRUE(On(*b).loop);
    EXPECT_FLOAT_EQ(On(*b).volume, 0.5f);

    Seconds(0.6);
    EXPECT_FALSE(a->IsPlaying()) << "the half-second clip is over";
    EXPECT_TRUE(b->IsPlaying());
    const int channel = a->Channel();
    a->Play();
    EXPECT_EQ(a->Channel(), channel) << "a source keeps its channel";
    EXPECT_TRUE(a->IsPlaying());
    a->Stop();
    EXPECT_FALSE(a->IsPlaying());
}

TEST_F(AudioSourceTest, ChannelsComeBackWhenSourcesGoAndCopiesTakeTheirOwn) {
    const int before = AudioSource::ChannelsInUse();
    AudioSource* a = MakeSource("A", tune);
    a->loop = true;
    a->Play();
    const int channel = a->Channel();

    GameObject* copy = GameObject::Instantiate(a->gameObject(), &Canvas());
    auto* c = copy->GetComponent<AudioSource>();
    EXPECT_EQ(c->clip, tune);
    EXPECT_TRUE(c->loop);
    EXPECT_EQ(c->Channel(), -1);
    c->Play();
    EXPECT_NE(c->Channel(), channel);
    EXPECT_EQ(AudioSource::ChannelsInUse(), before + 2);

    a->gameObject().Destroy();
    Frame();
    EXPECT_FALSE(backend.Channels().at(channel).playing) << "a destroyed source falls silent";
    EXPECT_TRUE(c->IsPlaying());
    EXPECT_EQ(AudioSource::ChannelsInUse(), before + 1);
    AudioSource* next = MakeSource("Next", ding);
    next->Play();
    EXPECT_EQ(next->Channel(), channel) << "the freed channel is used again";
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
    GameObject* o = Canvas().AddChild(std::make_unique<GameObject>("Music", false));
    auto* s = o->AddComponent<AudioSource>();
    s->clip = tune;
    Frame();
    EXPECT_FALSE(s->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying()) << "plays on awake by default";
    o->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());

    LogCapture log;
    EXPECT_FALSE(s->Play());
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(log.Contains("disabled audio source")) << "a silent failure would be hard to find";
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying()) << "again each time it is enabled";
}

TEST_F(AudioSourceTest, OneShotsAndVolumeChanges) {
    AudioSource* s = MakeSource("Sfx", tune);
    s->volume = 0.8f;
    s->loop = true;
    ASSERT_TRUE(s->PlayOneShot(ding, 0.5f));
    EXPECT_EQ(On(*s).clip, ding->id);
    EXPECT_FALSE(On(*s).loop) << "a one-shot plays once whatever the loop flag";
    EXPECT_FLOAT_EQ(On(*s).volume, 0.4f);
    EXPECT_EQ(s->clip, tune);
    EXPECT_FALSE(s->PlayOneShot(nullptr));

    s->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(On(*s).volume, 0.25f) << "the one-shot's scale still applies";
    s->Play();
    EXPECT_FLOAT_EQ(On(*s).volume, 0.5f);
    s->volume = 0.2f;  // as a fade tween writes it
    Frame();
    EXPECT_FLOAT_EQ(On(*s).volume, 0.2f);
    s->SetVolume(3);
    EXPECT_FLOAT_EQ(s->volume, 1);
}

}  // namespace
