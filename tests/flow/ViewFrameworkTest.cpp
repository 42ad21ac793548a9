#include <gtest/gtest.h>

#include "GameComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "flow/CanvasMainInstant.h"
#include "state/Vars.h"
#include "support/EngineFixture.h"
#include "ui/DisableObjectSeconds.h"
#include "ui/MonoView.h"

using namespace engine;

namespace {

// A view that fades, as several of the game's views do.
class FadeView : public ComponentT<FadeView, MonoView<FadeView>> {
public:
    static constexpr const char* kTypeName = "FadeView";
    CanvasGroup* group = nullptr;
    int backs = 0;
    void Show() override { FadingShow(*group); }
    void Hide() override { FadingHide(*group); }
    void OnBackButton() override { ++backs; }
};

// Two plain views standing for the quiz screen and the pause screen over it.
class LowerView : public ComponentT<LowerView, MonoView<LowerView>> {
public:
    static constexpr const char* kTypeName = "LowerView";
    int acted = 0;
    bool (*pauseOn)() = nullptr;
    void OnBackButton() override {
        if (pauseOn && pauseOn()) return;  // the view under the pause leaves the key to it
        ++acted;
    }
};
class UpperView : public ComponentT<UpperView, MonoView<UpperView>> {
public:
    static constexpr const char* kTypeName = "UpperView";
    int acted = 0;
    void OnBackButton() override { ++acted; }
};

class ViewFrameworkTest : public testing_support::EngineFixture {
protected:
    template <class V>
    V* MakeView(const char* name) {
        auto holder = std::make_unique<GameObject>(name, false);
        auto* v = holder->AddComponent<V>();
        Canvas().AddChild(std::move(holder));
        return v;
    }
};

TEST_F(ViewFrameworkTest, FirstActivationRegistersAndHides) {
    auto* v = MakeView<UpperView>("Upper");
    EXPECT_EQ(UpperView::Instance(), nullptr);
    v->gameObject().SetActive(true);
    EXPECT_EQ(UpperView::Instance(), v);
    EXPECT_FALSE(v->IsActive());
    v->Show();
    EXPECT_TRUE(v->IsActive());
    UpperView::SetCustomInstance(nullptr);  // none keeps the registered view
    EXPECT_EQ(UpperView::Instance(), v);
}

TEST_F(ViewFrameworkTest, FadingHideDuringShowEndsTheShowThenFadesOut) {
    auto holder = std::make_unique<GameObject>("Fade", false);
    auto* group = holder->AddComponent<CanvasGroup>();
    auto* v = holder->AddComponent<FadeView>();
    v->group = group;
    v->animationTime = 0.5f;
    Canvas().AddChild(std::move(holder));
    v->gameObject().SetActive(true);  // registers; its fading hide runs
    Seconds(0.6);
    EXPECT_FALSE(v->IsActive());
    EXPECT_FLOAT_EQ(group->alpha, 0);

    v->Show();
    Seconds(0.2);
    EXPECT_FALSE(group->interactable);
    v->Hide();
    EXPECT_TRUE(group->interactable);  // the show was finished at once
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Seconds(0.6);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(v->IsActive());
    EXPECT_FLOAT_EQ(group->alpha, 0);

    group->alpha = 0.25f;
    v->Hide();  // already off: nothing happens, the group is left alone
    Seconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
}

TEST_F(ViewFrameworkTest, BackKeyReachesEveryViewOnAndOnlyThePauseActs) {
    auto* lower = MakeView<LowerView>("Quiz");
    auto* upper = MakeView<UpperView>("Pause");
    lower->gameObject().SetActive(true);
    upper->gameObject().SetActive(true);
    lower->pauseOn = [] { return UpperView::Instance()->IsActive(); };
    lower->Show();
    upper->Show();
    Frame();
    automation->PressKey(Key::Escape, [this] { Frame(); });
    EXPECT_EQ(upper->acted, 1);
    EXPECT_EQ(lower->acted, 0);
    upper->Hide();
    automation->PressKey(Key::Escape, [this] { Frame(); });
    EXPECT_EQ(lower->acted, 1);
}

TEST_F(ViewFrameworkTest, DisableObjectSecondsSwitchesOffAfterSevenSeconds) {
    GameObject* notice = Canvas().CreateChild("Notice");
    notice->AddComponent<DisableObjectSeconds>();
    Seconds(6.9);
    EXPECT_TRUE(notice->ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(notice->ActiveSelf());
}

TEST_F(ViewFrameworkTest, InstantSceneShowsItsStartMenuAndPlayOpensTheQuiz) {
    Vars::Reload();
    RegisterGameComponents();
    ASSERT_NE(Layouts::Load("scenes/instant", &Canvas()), nullptr);
    Frames(3);
    EXPECT_TRUE(ActiveAt("Instant/Menu"));
    EXPECT_FALSE(ActiveAt("Instant/Start"));
    EXPECT_FALSE(ActiveAt("Instant/Download"));
    EXPECT_TRUE(Tap("Instant/Menu/Play"));
    EXPECT_FALSE(ActiveAt("Instant/Menu"));
    EXPECT_TRUE(ActiveAt("Instant/Quiz"));
}

}  // namespace
