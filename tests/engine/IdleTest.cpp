// When the frame loop may sleep: what keeps it awake, what wakes it, and that what is due
// still happens on time when the loop sleeps exactly as long as the engine allows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/platform/Time.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Says when its Update is due; counts its Updates.
class Poller : public ComponentT<Poller> {
public:
    static constexpr const char* kTypeName = "Poller";
    double due = kEveryFrame;
    int updates = 0;
    void Update() override { ++updates; }
    double NextUpdateDue() const override { return due; }
};

// No Update of its own.
class Quiet : public ComponentT<Quiet> {
public:
    static constexpr const char* kTypeName = "Quiet";
};

// Turns its object every frame: an animation that only changes how it is drawn.
class Spinner : public ComponentT<Spinner> {
public:
    static constexpr const char* kTypeName = "Spinner";
    void Update() override { gameObject().rect.rotation += 1; }
    bool DrawsOnly() const override { return true; }
};

class Timer : public ComponentT<Timer> {
public:
    static constexpr const char* kTypeName = "Timer";
    int fired = 0;
    Routine Real(double s) {
        co_await WaitRealSeconds(s);
        ++fired;
    }
    Routine Game(double s) {
        co_await WaitSeconds(s);
        ++fired;
    }
    Routine Until(std::function<bool()> c) {
        co_await WaitUntil(std::move(c));
        ++fired;
    }
};

class IdleTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        Time::SetTimeScale(1);
        EngineFixture::TearDown();
    }
    double Now() { return Time::realtimeSinceStartup(); }
    bool Busy() { return engine->IdleUntil() <= Now(); }
    // What the desktop loop does on a still screen: sleep until the engine's deadline, then run a frame.
    void SleepAndFrame() {
        const double until = engine->IdleUntil();
        ASSERT_TRUE(std::isfinite(until)) << "nothing due: the loop would wait for input";
        ASSERT_GT(until, Now());
        backend.Advance(until - backend.RealTimeSeconds());
        engine->Frame();
    }
    GameObject& FullScreen(const char* name, Color color) {
        GameObject* o = Canvas().CreateChild(name);
        o->rect.Stretch();
        o->AddComponent<Image>()->color = color;
        return *o;
    }
};

TEST_F(IdleTest, WaitDecision) {
    // Each case sets up from a quiet start at time t0 and answers the expected deadline
    // (kInf: only input; a time; or the frame's own time: busy).
    struct Case {
        const char* name;
        std::function<double(GameObject&, double t0)> setUp;
    };
    const Case cases[] = {
        {"no Update of its own",
         [](GameObject& o, double) {
             o.AddComponent<Quiet>();
             return kInf;
         }},
        {"an Update that says nothing of when",
         [](GameObject& o, double) {
             o.AddComponent<Poller>();
             return 0.0;
         }},
        {"an Update due later",
         [](GameObject& o, double t0) {
             o.AddComponent<Poller>()->due = t0 + 3;
             return t0 + 3;
         }},
        {"an Update with nothing to do",
         [](GameObject& o, double) {
             o.AddComponent<Poller>()->due = Component::kNever;
             return kInf;
         }},
        {"a tween that moves",
         [](GameObject& o, double) {
             Tweens::Number(o, 0, 1, 10, [](float) {});
             return 0.0;
         }},
        {"a delayed call (a millisecond late, surely past its end)",
         [](GameObject& o, double t0) {
             Tweens::DelayedCall(o, 10, [] {});
             return t0 + 10.001;
         }},
        {"a real-time wait",
         [](GameObject& o, double t0) {
             auto* t = o.AddComponent<Timer>();
             t->StartCoroutine(t->Real(2));
             return t0 + 2;
         }},
        {"a game-time wait at half speed",
         [](GameObject& o, double t0) {
             Time::SetTimeScale(0.5f);
             auto* t = o.AddComponent<Timer>();
             t->StartCoroutine(t->Game(2));
             return t0 + 4;
         }},
        {"a game-time wait while time stands still",
         [](GameObject& o, double) {
             Time::SetTimeScale(0);
             auto* t = o.AddComponent<Timer>();
             t->StartCoroutine(t->Game(2));
             return kInf;
         }},
        {"a condition looked at every frame",
         [](GameObject& o, double) {
             auto* t = o.AddComponent<Timer>();
             t->StartCoroutine(t->Until([] { return false; }));
             return 0.0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(1);
        GameObject* o = Canvas().CreateChild("Case");
        Frames(2);
        EXPECT_EQ(engine->IdleUntil(), kInf) << "an empty scene waits for input";
        const double expected = c.setUp(*o, Now());
        Frames(3);
        if (expected == 0.0)
            EXPECT_TRUE(Busy());
        else if (expected == kInf)
            EXPECT_EQ(engine->IdleUntil(), kInf);
        else
            EXPECT_NEAR(engine->IdleUntil(), expected, 1e-5);
        Tweens::Current().Clear();
        o->Destroy();
        Frames(2);
    }
}

TEST_F(IdleTest, InputAndChangesKeepTheNextFrameRunning) {
    auto* p = Canvas().CreateChild("P")->AddComponent<Poller>();
    p->due = Component::kNever;
    Frames(2);
    ASSERT_EQ(engine->IdleUntil(), kInf);
    backend.Push(InputEvent{InputEvent::Type::PointerMove, {10, 10}});
    Frame();
    EXPECT_TRUE(Busy()) << "the frame after input may react to it";
    Frame();
    EXPECT_EQ(engine->IdleUntil(), kInf);
    Canvas().CreateChild("Box")->AddComponent<Image>();
    Frame();
    EXPECT_TRUE(Busy()) << "a frame that drew something new";
    Frame();
    EXPECT_EQ(engine->IdleUntil(), kInf);
}

TEST_F(IdleTest, WhatIsDueHappensWhenTheLoopSleepsUntilIt) {
    auto* t = Canvas().CreateChild("T")->AddComponent<Timer>();
    auto* p = t->gameObject().AddComponent<Poller>();
    p->due = Component::kNever;
    t->StartCoroutine(t->Real(5));
    t->StartCoroutine(t->Game(7));
    bool called = false;
    Tweens::DelayedCall(*t, 9, [&] { called = true; });
    Frames(2);
    SleepAndFrame();
    EXPECT_EQ(t->fired, 1) << "the real-time wait ends after one sleep";
    Frame();
    // Game time follows the whole sleep, not a frame's clamped step.
    SleepAndFrame();
    EXPECT_EQ(t->fired, 2) << "the game-time wait ends after one sleep";
    Frame();
    SleepAndFrame();
    EXPECT_TRUE(called) << "the delayed call runs after one sleep";
    // An Update due later runs at its time.
    p->due = Now() + 3;
    Frame();
    const int before = p->updates;
    SleepAndFrame();
    EXPECT_EQ(p->updates, before + 1);
    EXPECT_NEAR(Now(), p->due, 1e-9);
    EXPECT_TRUE(Busy()) << "woken by something due: one more frame shows what it changed";
}

TEST_F(IdleTest, AnimationUnderAnOpaqueFullScreenPictureNeitherDrawsNorKeepsTheLoopAwake) {
    GameObject* hero = Canvas().CreateChild("Hero");
    hero->AddComponent<Image>();
    hero->AddComponent<Spinner>();
    GameObject& cover = FullScreen("Cover", Color{0.9f, 0.9f, 0.9f, 1});
    Frames(3);
    EXPECT_EQ(engine->IdleUntil(), kInf);
    const long presents = backend.Presents();
    Frames(5);
    EXPECT_EQ(backend.Presents(), presents) << "nothing shown changed";

    // See-through, the animation shows.
    cover.GetComponent<Image>()->color.a = 0.5f;
    Frames(3);
    EXPECT_TRUE(Busy());
    EXPECT_GE(backend.Presents(), presents + 3);

    // Opaque again, but the animation drawn above it.
    cover.GetComponent<Image>()->color.a = 1;
    hero->SetSiblingIndex(-1);
    Frames(3);
    EXPECT_TRUE(Busy());

    // A cover that leaves a strip of the screen open hides nothing.
    hero->SetSiblingIndex(0);
    cover.rect.sizeDelta = {0, -10};
    Frames(3);
    EXPECT_TRUE(Busy());
}

}  // namespace
