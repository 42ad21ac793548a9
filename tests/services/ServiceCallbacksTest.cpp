// The desktop's stand-in services answer later; an answer meant for a view that has gone
// since must not reach it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/ui/CanvasGroup.h"
#include "services/AppUpdater.h"
#include "services/ConsentService.h"
#include "services/StoreUpdateService.h"
#include "support/EngineFixture.h"

namespace {

struct Services {
    SimulatedConsentService consent;
    SimulatedGameService games;
    SimulatedStore store;
    std::shared_ptr<AppUpdateInfoOperation> storeAnswer;
};

// One kind of request. An empty `later` means the answer needs nothing from the player.
struct Case {
    const char* name;
    bool requireForm;
    // Asks on behalf of `owner`; `calls` counts the answers that arrive.
    std::function<void(Services&, const engine::Component& owner, int& calls)> ask;
    // What the player does meanwhile (closing a form), after the owner may have gone.
    std::function<void(Services&)> later;
};

// Each row must bring exactly one answer while its owner lives. The callbacks hold the counter by
// reference, and it is a local of Run(), so answers have to arrive before Run() returns.
const Case kCases[] = {
    {"consent information", false,
     [](Services& s, const engine::Component& o, int& n) {
         s.consent.RequestConsentInfoUpdate(o, [&n](auto) { ++n; });
     },
     nullptr},
    {"consent form not needed", false,
     [](Services& s, const engine::Component& o, int& n) {
         s.consent.LoadAndShowConsentFormIfRequired(o, [&n](auto) { ++n; });
     },
     nullptr},
    {"consent form accepted", true,
     [](Services& s, const engine::Component& o, int& n) {
         s.consent.LoadAndShowConsentFormIfRequired(o, [&n](auto) { ++n; });
     },
     [](Services& s) { s.consent.Accept(); }},
    {"privacy form loaded", false,
     [](Services& s, const engine::Component& o, int& n) { s.consent.Load(o, [&n](auto) { ++n; }); },
     nullptr},
    {"privacy form closed", false,
     [](Services& s, const engine::Component& o, int& n) { s.consent.Show(o, [&n](auto) { ++n; }); },
     [](Services& s) { s.consent.Accept(); }},
    {"sign-in", false,
     [](Services& s, const engine::Component& o, int& n) { s.games.Authenticate(o, [&n](bool) { ++n; }); },
     nullptr},
    {"achievements", false,
     [](Services& s, const engine::Component& o, int& n) { s.games.LoadAchievements(o, [&n](int) { ++n; }); },
     nullptr},
    {"store's update information", false,
     [](Services& s, const engine::Component& o, int&) { s.storeAnswer = s.store.GetAppUpdateInfo(o); },
     nullptr},
};

class ServiceCallbacksTest : public testing_support::EngineFixture {
protected:
    Services services;
    engine::GameObject* form = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        form = Canvas().CreateChild("ConsentForm");
        form->SetActive(false);
        // The service shows and hides this object as its form, which starts hidden.
        services.consent.form = form;
    }
    // Makes one request and returns how many answers came. The services outlive a run, so the form
    // setting and the kept operation are set anew first, or the previous case would leak into this
    // one.
    int Run(const Case& c, bool destroy) {
        services.consent.requireForm = c.requireForm;
        services.storeAnswer.reset();
        // Held here, so it can go at once, between two frames.
        auto view = std::make_unique<engine::GameObject>("View");
        // Any component would do as the owner. This one is only there to be destroyed with its
        // view.
        auto* owner = view->AddComponent<engine::CanvasGroup>();
        int calls = 0;
        c.ask(services, *owner, calls);
        // Destroyed after asking but before any frame runs, so the answer is still on its way.
        if (destroy) view.reset();
        Frame();
        if (c.later) c.later(services);
        Seconds(1);
        // The store's answer is counted by its finished operation, which makes the row comparable
        // with the callback ones: 1 if answered, 0 if dropped.
        if (services.storeAnswer && services.storeAnswer->done) ++calls;
        return calls;
    }
};

// The run with a living view proves that the case answers at all. Without it, a service that never
// answered would pass the second check.
TEST_F(ServiceCallbacksTest, AnAnswerForADestroyedViewIsDropped) {
    for (const Case& c : kCases) {
        EXPECT_EQ(Run(c, false), 1) << c.name << ": answered once while the view lives";
        EXPECT_EQ(Run(c, true), 0) << c.name << ": answered after the view was destroyed";
        // Accepting must close the form even when the view that asked for it is gone.
        EXPECT_FALSE(services.consent.FormVisible()) << c.name;
    }
}

}  // namespace
