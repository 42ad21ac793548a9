#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <limits>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

using namespace engine;
using nlohmann::json;

namespace {

class AnimationTest : public testing_support::EngineFixture {
protected:
    // A clip made from JSON and put in the store under `name`.
    const AnimationClip* PutClip(const std::string& name, const char* text) {
        std::vector<std::string> errors;
        auto clip = AnimationClip::FromJson(json::parse(text), name, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        clip->name = name;
        return static_cast<const AnimationClip*>(engine->GetResources().Put(std::move(clip)));
    }
    // A figure with an arm and a hand, the hand drawn and in its own canvas group.
    GameObject* Figure() {
        GameObject* f = Canvas().CreateChild("Figure");
        f->AddComponent<Image>();
        GameObject* hand = f->CreateChild("Arm")->CreateChild("Hand");
        hand->AddComponent<Image>();
        return f;
    }
    float X(GameObject* o) const { return o->rect.anchoredPosition.x; }
};

constexpr const char* kSlide = R"({"length": 1, "tracks": [
    {"path": "", "property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [100, 50]}]}]})";

TEST_F(AnimationTest, SamplingBlendsKeysHoldsTheEndsAndStepsActive) {
    const AnimationClip* clip = PutClip("anim/test/all", R"({"length": 2, "tracks": [
        {"path": "Arm/Hand", "property": "position", "keys": [{"t": 1, "v": [10, 0]}, {"t": 0.5, "v": [0, 0]}]},
        {"path": "Arm/Hand", "property": "scale", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": [2, 3]}]},
        {"path": "Arm", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 2, "v": 90}]},
        {"path": "", "property": "color", "keys": [{"t": 0, "v": "#000000"}, {"t": 2, "v": [1, 0.5, 0, 1]}]},
        {"path": "", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]},
        {"path": "Arm/Hand", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 2, "v": 0}]},
        {"path": "", "property": "fill", "keys": [{"t": 0, "v": 0}, {"t": 2, "v": 1}]},
        {"path": "Arm/Hand", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 1.5, "v": false}]},
        {"path": "Nowhere", "property": "rotation", "keys": [{"t": 0, "v": 5}]}]})");
    GameObject* f = Figure();
    GameObject* arm = f->Find("Arm");
    GameObject* hand = f->Find("Arm/Hand");
    auto* group = hand->AddComponent<CanvasGroup>();
    auto* image = f->GetComponent<Image>();

    struct Case {
        float t;
        float handX, scaleY, rotation, alpha, groupAlpha, red, fill;
        bool handActive;
    };
    const Case cases[] = {
        {0.0f, 0, 1, 0, 0, 1, 0, 0, true},
        {0.75f, 5, 2.5f, 33.75f, 0.75f, 0.625f, 0.375f, 0.375f, true},
        {1.2f, 10, 3, 54, 1, 0.4f, 0.6f, 0.6f, true},
        {1.5f, 10, 3, 67.5f, 1, 0.25f, 0.75f, 0.75f, false},
        {9.0f, 10, 3, 90, 1, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        clip->Sample(*f, c.t);
        EXPECT_NEAR(X(hand), c.handX, 1e-4);
        EXPECT_NEAR(hand->rect.localScale.y, c.scaleY, 1e-4);
        EXPECT_NEAR(arm->rect.rotation, c.rotation, 1e-4);
        EXPECT_NEAR(image->color.r, c.red, 1e-4);
        EXPECT_NEAR(image->color.a, c.alpha, 1e-4) << "alpha after colour: the later track wins";
        EXPECT_NEAR(group->alpha, c.groupAlpha, 1e-4) << "a canvas group takes the alpha";
        EXPECT_FLOAT_EQ(hand->GetComponent<Image>()->color.a, 1);
        EXPECT_NEAR(image->fillAmount, c.fill, 1e-4);
        EXPECT_EQ(hand->ActiveSelf(), c.handActive);
    }
}

// How long a pose may stand before some part has visibly moved: a pixel of travel for places,
// scales and turns (turns and scales reach the corners of the 100 x 100 figure, 71 pixels from
// its middle), a step of colour, any change of active; a loop looks on past its end.
TEST_F(AnimationTest, SecondsToAVisibleChangeFollowTheFastestTrack) {
    GameObject* f = Figure();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        const char* clip;
        float from, pixels, seconds;
    } cases[] = {
        {"a slide of 100 pixels a second", kSlide, 0.2f, 1, 0.01f},
        {"two pixels at a time", kSlide, 0.2f, 2, 0.02f},
        {"the slide has ended", kSlide, 1, 1, kInf},
        {"a turn of 10 degrees a second",
         R"({"length": 1, "tracks": [{"path": "", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 10}]}]})",
         0, 1, 0.0810f},
        {"a scale, and a slower slide beside it",
         R"({"length": 1, "tracks": [{"path": "", "property": "scale", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 2}]},
             {"path": "", "property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [1, 0]}]}]})",
         0, 1, 0.01414f},
        {"a fade of one step in 255",
         R"({"length": 1, "tracks": [{"path": "", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]}]})",
         0.5f, 1, 1.f / 255},
        {"a hand switched off later",
         R"({"length": 2, "tracks": [{"path": "Arm/Hand", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 1.5, "v": false}]}]})",
         0.25f, 1, 1.25f},
        {"a blink after a still stretch",
         R"({"length": 2, "tracks": [{"path": "", "property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [0, 0]},
             {"t": 1.5, "v": [0, 50]}]}]})",
         0.5f, 1, 0.51f},
        {"there and back in a loop, looked at from the way back",
         R"({"length": 2, "loop": true, "tracks": [{"path": "", "property": "position", "keys": [{"t": 0, "v": [0, 0]},
             {"t": 0.5, "v": [0, 0]}, {"t": 1, "v": [10, 0]}, {"t": 1.5, "v": [0, 0]}]}]})",
         1.6f, 1, 0.95f},
        {"a track missing from the figure, and one key that holds",
         R"({"length": 2, "loop": true, "tracks": [{"path": "Nowhere", "property": "position", "keys": [{"t": 0, "v": [0, 0]},
             {"t": 1, "v": [10, 0]}]}, {"path": "", "property": "rotation", "keys": [{"t": 0, "v": 5}]}]})",
         0, 1, kInf},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AnimationClip* clip = PutClip("anim/test/visible" + std::to_string(n++), c.clip);
        const float got = clip->SecondsToVisibleChange(*f, c.from, c.pixels);
        if (c.seconds == kInf)
            EXPECT_EQ(got, kInf);
        else
            EXPECT_NEAR(got, c.seconds, 2e-4);
    }
}

TEST_F(AnimationTest, ClipAndControllerErrorsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case clipCases[] = {
        {R"({"tracks": [{"property": "wobble", "keys": []}]})",
         "clip.json: /tracks/0/property: expected one of"},
        {R"({"tracks": [{"property": "position", "keys": [{"t": 0, "v": [1, 2]}, {"t": 1, "v": 3}]}]})",
         "clip.json: /tracks/0/keys/1/v: expected [x, y]"},
        {R"({"tracks": [{"property": "active", "keys": [{"v": true}]}]})", "clip.json: /tracks/0/keys/0/t:"},
        {R"({"length": -1})", "clip.json: /length:"},
        {R"({"lenght": 1})", "clip.json: /lenght: unknown clip field"},
        {R"({"tracks": [{"property": "rotation", "keys": [{"t": 1e300, "v": 0}]}]})",
         "clip.json: /tracks/0/keys/0/t:"},
        {R"({"tracks": [{"property": "alpha", "keys": [{"t": 0, "v": -1e39}]}]})",
         "clip.json: /tracks/0/keys/0/v:"},
        // Numbers that read but that no clip can use.
        {R"({"length": 2147483648})", "clip.json: /length: expected a number of seconds from 0 to 600"},
        {R"({"tracks": [{"property": "fill", "keys": [{"t": 1e20, "v": 1}]}]})",
         "clip.json: /tracks/0/keys/0/t: expected a time from 0 to 600 seconds"},
        {R"({"tracks": [{"property": "position", "keys": [{"t": 0, "v": [1e20, 0]}]}]})",
         "clip.json: /tracks/0/keys/0/v: expected [x, y]"},
        {R"({"tracks": [{"property": "scale", "keys": [{"t": 0, "v": 2147483648}]}]})",
         "clip.json: /tracks/0/keys/0/v: expected a number of at most 100000 either way"},
    };
    for (const Case& c : clipCases) {
        std::vector<std::string> errors;
        auto clip = AnimationClip::FromJson(json::parse(c.text), "data/anim/clip.json", errors);
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
        ASSERT_NE(clip, nullptr) << "the rest of a clip still loads";
    }

    PutClip("anim/hero/idle", kSlide);
    const Case controllerCases[] = {
        {R"({"states": [{"name": "idle", "clip": "hero/missing"}]})",
         "hero.json: /states/0/clip: missing clip"},
        {R"({"states": [{"name": "idle"}], "transitions": [{"from": "idle", "to": "run", "exitTime": 1}]})",
         "hero.json: /transitions/0/to:"},
        {R"({"states": [{"name": "idle"}], "transitions": [{"from": "Any", "to": "idle", "trigger": "jump"}]})",
         "hero.json: /transitions/0/trigger:"},
        {R"({"parameters": [{"name": "b", "type": "bool"}], "states": [{"name": "idle"}],
            "transitions": [{"from": "Any", "to": "idle", "trigger": "b"}]})",
         "hero.json: /transitions/0/trigger:"},
        {R"({"states": [{"name": "idle"}], "transitions": [{"from": "idle", "to": "idle"}]})",
         "hero.json: /transitions/0: a transition needs"},
        {R"({"defaultState": "sleep", "states": [{"name": "idle", "clip": "hero/idle"}]})",
         "hero.json: /defaultState:"},
        {R"({"parameters": [{"name": "p", "type": 1}], "states": [{"name": "idle"}]})",
         "hero.json: /parameters/0/type: expected \"trigger\" or \"bool\""},
        {R"({"states": [{"name": "idle", "speed": 1e39}]})", "hero.json: /states/0/speed: expected a number"},
    };
    for (const Case& c : controllerCases) {
        std::vector<std::string> errors;
        auto controller = AnimatorController::FromJson(json::parse(c.text), "data/anim/hero.json",
                                                       engine->GetResources(), errors);
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->transitions.empty()) << "a bad transition is left out";
    }
}

TEST_F(AnimationTest, LoadsClipsAndControllersFromTheDataFolder) {
    const auto root = std::filesystem::temp_directory_path() / ("mappora_anim_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "anim/hero");
    std::ofstream(root / "anim/hero/wave.json") << kSlide;
    std::ofstream(root / "anim/hero.controller.json")
        << R"({"defaultState": "wave", "parameters": [{"name": "go", "type": "trigger"}],
              "states": [{"name": "still"}, {"name": "wave", "clip": "hero/wave", "speed": 2}],
              "transitions": [{"from": "Any", "to": "still", "trigger": "go"}]})";
    std::ofstream(root / "anim/broken.json")
        << R"({"tracks": [{"property": "position", "keys": [{"t": 0, "v": 1}]}]})";

    Resources store(backend, {root});
    RegisterAnimationLoaders(store);
    const auto* controller = store.Load<AnimatorController>("anim/hero");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->states.size(), 2u);
    EXPECT_EQ(controller->defaultState, 1);
    EXPECT_EQ(controller->states[1].clip, store.Load<AnimationClip>("anim/hero/wave"));
    EXPECT_FLOAT_EQ(controller->states[1].speed, 2);
    EXPECT_FLOAT_EQ(store.Load<AnimationClip>("anim/hero/wave")->length, 1);

    LogCapture log;
    const auto* broken = store.Load<AnimationClip>("anim/broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->tracks.empty());
    EXPECT_TRUE(log.Contains("data/anim/broken.json: /tracks/0/keys/0/v")) << "the message leads to the file";
    std::filesystem::remove_all(root);
}

TEST_F(AnimationTest, PlayerRunsAClipByGameTimeAndStopsOnItsLastFrame) {
    GameObject* f = Figure();
    auto* player = f->AddComponent<AnimationPlayer>();
    player->playAutomatically = false;
    player->clips = {PutClip("anim/test/slide", kSlide)};
    ASSERT_TRUE(player->Play("slide"));
    EXPECT_FALSE(player->Play("nothing"));
    EXPECT_TRUE(player->IsPlaying("test/slide"));
    EXPECT_FALSE(player->IsPlaying("other"));
    Frame(0.25);
    EXPECT_NEAR(X(f), 25, 1e-3);
    player->Play();  // already playing: runs on
    Time::SetTimeScale(0.5f);
    Frame(0.25);
    EXPECT_NEAR(X(f), 37.5, 1e-3) << "game time, scaled";
    Time::SetTimeScale(1);
    Frame(0.25);
    Frame(0.25);
    EXPECT_TRUE(player->IsPlaying());
    Frame(0.25);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(X(f), 100, 1e-3) << "the last frame is shown, not an overshoot or a step short";
    player->Play();
    EXPECT_NEAR(X(f), 0, 1e-3) << "a stopped clip starts over and shows its first frame at once";
}

TEST_F(AnimationTest, StopRewindAndJumpToEnd) {
    GameObject* f = Figure();
    auto* player = f->AddComponent<AnimationPlayer>();
    player->playAutomatically = false;
    player->clips = {PutClip("anim/test/slide", kSlide)};
    player->Play();
    Frame(0.25);
    Frame(0.25);
    player->Stop();
    Frame(0.2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(X(f), 50, 1e-3) << "stop keeps the pose";

    player->Rewind();
    EXPECT_NEAR(X(f), 0, 1e-3);
    EXPECT_FALSE(player->IsPlaying());

    player->Play();
    Frame(0.25);
    player->Rewind();  // while playing: from the start again
    Frame(0.25);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(X(f), 25, 1e-3);

    player->JumpToEnd();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(X(f), 100, 1e-3);
    Frame(0.25);
    EXPECT_NEAR(X(f), 100, 1e-3);
}

TEST_F(AnimationTest, LoopsWrapRealTimeIgnoresScaleAndEnablingPlaysTheDefault) {
    GameObject* f = Figure();
    f->SetActive(false);
    auto* player = f->AddComponent<AnimationPlayer>();
    player->clips = {PutClip("anim/test/loop", R"({"length": 1, "loop": true, "tracks": [
        {"path": "", "property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [100, 0]}]}]})"),
                     PutClip("anim/test/slide", kSlide)};
    player->useRealTime = true;
    Frame();
    EXPECT_FALSE(player->IsPlaying());
    f->SetActive(true);
    EXPECT_TRUE(player->IsPlaying("loop")) << "plays automatically when enabled";
    Time::SetTimeScale(0);
    for (int i = 0; i < 5; ++i) Frame(0.25);
    Time::SetTimeScale(1);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(X(f), 25, 1e-3) << "1.25 s of real time into a 1 s loop";
    player->Play("slide");
    EXPECT_FALSE(player->IsPlaying("loop")) << "one clip at a time";
}

// The hero: idle loops; "wave" plays once and returns to idle at its end; "happy" holds while set.
class AnimatorTest : public AnimationTest {
protected:
    engine::Connections connections;
    Animator* animator = nullptr;
    GameObject* hero = nullptr;
    std::vector<std::string> changes;

    void SetUp() override {
        AnimationTest::SetUp();
        PutClip("anim/hero/idle", R"({"length": 1, "loop": true, "tracks": [
            {"path": "", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 10}]}]})");
        PutClip("anim/hero/wave", R"({"length": 0.5, "tracks": [
            {"path": "", "property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 0.5, "v": [50, 0]}]}]})");
        std::vector<std::string> errors;
        auto made = AnimatorController::FromJson(json::parse(R"({
            "defaultState": "idle",
            "parameters": [{"name": "wave", "type": "trigger"}, {"name": "happy", "type": "bool"},
                           {"name": "calm", "type": "bool", "default": true}],
            "states": [{"name": "idle", "clip": "hero/idle"}, {"name": "wave", "clip": "hero/wave"},
                       {"name": "happy"}, {"name": "bored", "clip": "hero/idle"}],
            "transitions": [
                {"from": "Any", "to": "wave", "trigger": "wave"},
                {"from": "wave", "to": "idle", "exitTime": 1},
                {"from": "idle", "to": "happy", "bools": {"happy": true}},
                {"from": "happy", "to": "idle", "bools": {"happy": false}},
                {"from": "idle", "to": "bored", "bools": {"calm": true}, "exitTime": 2.5}]})"),
                                                 "anim/hero", engine->GetResources(), errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        made->name = "anim/hero";
        hero = Figure();
        animator = hero->AddComponent<Animator>();
        animator->controller =
            static_cast<const AnimatorController*>(engine->GetResources().Put(std::move(made)));
        connections.Add(animator->onStateChanged.Add([this](const std::string& s) { changes.push_back(s); }));
        Frame();
    }
};

TEST_F(AnimatorTest, TriggerFiresOnceAndTheClipEndLeadsBack) {
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    animator->SetTrigger("wave");
    EXPECT_TRUE(animator->IsInState("idle")) << "transitions happen in the frame's update";
    Frame();
    EXPECT_TRUE(animator->IsInState("wave"));
    Frame(0.25);
    EXPECT_NEAR(X(hero), 25, 1e-3) << "the state's clip is shown";
    Frame(0.3);
    EXPECT_TRUE(animator->IsInState("idle")) << "the clip ended: the exit-time transition";
    Frames(10);
    EXPECT_EQ(changes, (std::vector<std::string>{"wave", "idle"})) << "the trigger was used up";

    animator->SetTrigger("wave");
    animator->ResetTrigger("wave");
    Frame();
    EXPECT_TRUE(animator->IsInState("idle"));
}

TEST_F(AnimatorTest, BoolsHoldAStateAndExitTimeWaitsForThePlayedFraction) {
    animator->SetBool("happy", true);
    EXPECT_TRUE(animator->GetBool("happy"));
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "happy");
    Frames(30);
    EXPECT_EQ(animator->CurrentStateName(), "happy");
    animator->SetBool("happy", false);
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "idle");

    // calm (on by default) sends idle to bored after 2.5 loops of its 1 s clip.
    Frame(1.0 / 3);
    for (int i = 0; i < 6; ++i) Frame(1.0 / 3);  // 2.33 s
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    Frame(1.0 / 3);
    EXPECT_EQ(animator->CurrentStateName(), "bored");
}

// On the wall clock the idle turn (10 degrees a second) is shown a pixel of travel at a time:
// between the steps the frame loop sleeps, each pose shown is the exact one for its time, and
// the frame that shows it needs none after it.
TEST_F(AnimatorTest, ASlowMotionLetsTheLoopSleepUntilItHasMovedAPixel) {
    struct Step {
        Step() { Animator::visibleStep = 1; }
        ~Step() { Animator::visibleStep = 0; }
    } step;
    animator->Restart();
    // A frame that showed a new pose keeps the next one running; that one shows the same.
    for (int i = 0; i < 4 && engine->IdleUntil() <= Time::realtimeSinceStartup(); ++i) Frame();
    const double now = Time::realtimeSinceStartup();
    const double until = engine->IdleUntil();
    ASSERT_GT(until, now) << "the loop is kept awake by a sway of under a pixel a frame";
    EXPECT_LT(until, now + 0.085) << "a pixel of travel takes 0.08 s";
    const float before = hero->rect.rotation;
    backend.Advance(until - backend.RealTimeSeconds());
    Frame();
    EXPECT_NEAR(hero->rect.rotation, animator->StateTime() * 10, 1e-3);
    EXPECT_GE(hero->rect.rotation - before, 0.8f) << "a pixel of travel at the corners";
    EXPECT_GT(engine->IdleUntil(), Time::realtimeSinceStartup())
        << "the new pose is drawn in the frame that woke for it: asleep again until the next pixel";

    // A trigger is seen at once, and the new state's pose with it.
    animator->SetTrigger("wave");
    Frame();
    EXPECT_TRUE(animator->IsInState("wave"));
    Frame(0.25);
    EXPECT_NEAR(X(hero), 25, 1.01f);
    Frame(0.3);
    EXPECT_TRUE(animator->IsInState("idle")) << "the wave's end still leads back";
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndEnablingStartsOver) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        animator->SetTrigger("jump");
        animator->SetBool("wave", true);  // a trigger, not a bool
        EXPECT_FALSE(animator->GetBool("nope"));
        Frame();
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("'jump'"));
    EXPECT_TRUE(animator->IsInState("idle"));

    animator->SetBool("happy", true);
    Frame();
    ASSERT_TRUE(animator->IsInState("happy"));
    hero->SetActive(false);
    hero->SetActive(true);
    EXPECT_TRUE(animator->IsInState("idle"));
    EXPECT_FALSE(animator->GetBool("happy"));
    EXPECT_TRUE(animator->GetBool("calm"));

    // A copy of the figure (a hero change) runs the same controller on its own.
    GameObject* copy = GameObject::Instantiate(*hero, &Canvas());
    auto* other = copy->GetComponent<Animator>();
    other->SetTrigger("wave");
    Frame();
    EXPECT_TRUE(other->IsInState("wave"));
    EXPECT_TRUE(animator->IsInState("idle"));
}

}  // namespace
