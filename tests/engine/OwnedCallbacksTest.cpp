// Callbacks that capture a component end with it: its delayed calls, number tweens and
// sequences, and its subscriptions, whichever of it or its object goes first.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/Event.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

Event<> shared;  // a process-wide event, like the game's model events

// A view that leaves work behind: each of its callbacks counts on the view being alive.
class Pending : public ComponentT<Pending> {
public:
    static constexpr const char* kTypeName = "Pending";
    static inline int calls = 0;
    std::function<void(Pending&)> start;
    Connections subscriptions;
    void Awake() override {
        if (start) start(*this);
    }
    void Called() { ++calls; }
};

struct Case {
    const char* name;
    std::function<void(Pending&)> start;
};

const Case kCases[] = {
    {"delayed call", [](Pending& p) { Tweens::DelayedCall(p, 0.5f, [&p] { p.Called(); }); }},
    {"delayed call owned by the object",
     [](Pending& p) { Tweens::DelayedCall(p.gameObject(), 0.5f, [&p] { p.Called(); }); }},
    {"number tween",
     [](Pending& p) { Tweens::Number(p, 0, 1, 0.5f, [&p](float) { p.Called(); }).SetDelay(0.2f); }},
    {"sequence callback",
     [](Pending& p) { Tweens::NewSequence(p).AppendInterval(0.5f).AppendCallback([&p] { p.Called(); }); }},
    {"subscription", [](Pending& p) { p.subscriptions.Add(shared.Add([&p] { p.Called(); })); }},
};

class OwnedCallbacksTest : public testing_support::EngineFixture {
protected:
    // Starts the case on a fresh view, destroys the view when asked, then lets everything
    // pending come due.
    int Run(const Case& c, bool destroy) {
        Pending::calls = 0;
        GameObject* o = Canvas().CreateChild("View");
        o->AddComponent<CanvasGroup>();
        o->SetActive(false);  // the hook is set before Awake
        auto* p = o->AddComponent<Pending>();
        p->start = c.start;
        o->SetActive(true);
        Frame();
        if (destroy) o->Destroy();
        Frame();
        shared.Raise();
        Seconds(1);
        shared.Raise();
        if (!destroy) o->Destroy();
        Frame();
        return Pending::calls;
    }
};

TEST_F(OwnedCallbacksTest, NothingIsCalledOnceItsOwnerIsGone) {
    for (const Case& c : kCases) {
        EXPECT_GT(Run(c, false), 0) << c.name << ": called while the view lives";
        EXPECT_EQ(Run(c, true), 0) << c.name << ": called after the view was destroyed";
    }
    EXPECT_TRUE(shared.Empty());
}

}  // namespace
