#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "flow/ScreenStack.h"
#include "support/EngineFixture.h"
#include "ui/ViewBase.h"

using namespace engine;

namespace {

// A view that counts what reaches it.
class Probe : public ComponentT<Probe, ViewBase> {
public:
    static constexpr const char* kTypeName = "Probe";
    int backs = 0, keys = 0;
    bool modal = true;
    std::function<void()> onBack;
    void OnBackButton() override {
        ++backs;
        if (onBack) onBack();
    }
    void OnKeys() override { ++keys; }
    bool Modal() const override { return modal; }
};

class ScreenStackTest : public testing_support::EngineFixture {
protected:
    GameObject* flow = nullptr;
    ScreenStack* stack = nullptr;

    // Views are children of the flow object, switched off, in drawing order; the stack is put
    // on the flow object afterwards, as the flow controller does once its scene is loaded.
    std::vector<Probe*> MakeViews(std::initializer_list<const char*> names) {
        flow = Canvas().CreateChild("Flow");
        flow->rect.Stretch();
        std::vector<Probe*> views;
        for (const char* name : names) {
            GameObject* o = flow->CreateChild(name);
            o->rect.Stretch();
            o->SetActive(false);
            views.push_back(o->AddComponent<Probe>());
        }
        stack = flow->AddComponent<ScreenStack>();
        return views;
    }
    static void Show(Probe* v) { v->gameObject().SetActive(true); }
    static void Hide(Probe* v) { v->gameObject().SetActive(false); }
    void Key(Key k) {
        automation->PressKey(k, [this] { Frame(); });
    }
    std::vector<ViewBase*> Stacked(std::initializer_list<Probe*> views) {
        return std::vector<ViewBase*>(views.begin(), views.end());
    }
};

TEST_F(ScreenStackTest, KeysReachTheTopViewOnlyAndTheOneBelowOnceItIsHidden) {
    auto v = MakeViews({"Menu", "Quiz", "Pause"});
    for (Probe* p : v) Show(p);
    Frame();
    ASSERT_EQ(stack->Top(), v[2]);
    struct Case {
        engine::Key key;
        int backs, keys;  // what the top view gets; the covered ones get nothing
    };
    const Case cases[] = {{Key::Escape, 1, 1}, {Key::Enter, 0, 1}, {Key::Num1, 0, 1}, {Key::Y, 0, 1}};
    for (const Case& c : cases) {
        for (Probe* p : v) p->backs = p->keys = 0;
        Key(c.key);
        EXPECT_EQ(v[2]->backs, c.backs) << static_cast<int>(c.key);
        EXPECT_EQ(v[2]->keys, c.keys) << static_cast<int>(c.key);
        for (Probe* covered : {v[0], v[1]}) {
            EXPECT_EQ(covered->backs, 0) << static_cast<int>(c.key);
            EXPECT_EQ(covered->keys, 0) << static_cast<int>(c.key);
        }
    }
    Hide(v[2]);
    Key(Key::Escape);
    EXPECT_EQ(v[1]->backs, 1);
    EXPECT_EQ(v[0]->backs, 0);
}

TEST_F(ScreenStackTest, AViewShownDuringAFrameGetsNoKeyOfThatFrame) {
    auto v = MakeViews({"Menu", "Question"});
    Show(v[0]);
    Frame();
    // The back key on the menu opens a question over it, as "leave the game?" does.
    v[0]->onBack = [&] { Show(v[1]); };
    Key(Key::Escape);
    EXPECT_EQ(v[0]->backs, 1);
    EXPECT_EQ(v[1]->backs, 0);
    EXPECT_EQ(v[1]->keys, 0);
    EXPECT_EQ(stack->Top(), v[0]) << "the change waits for the frame to end";
    Frame();
    EXPECT_EQ(stack->Top(), v[1]);
    Key(Key::Escape);
    EXPECT_EQ(v[1]->backs, 1);
    EXPECT_EQ(v[0]->backs, 1);
}

TEST_F(ScreenStackTest, AViewHiddenFromTheMiddleLeavesTheOthersInOrder) {
    auto v = MakeViews({"Menu", "Shop", "Energy"});
    for (Probe* p : v) {
        Show(p);
        Frame();
    }
    ASSERT_EQ(stack->Shown(), Stacked({v[0], v[1], v[2]}));
    Hide(v[1]);
    Frame();
    EXPECT_EQ(stack->Shown(), Stacked({v[0], v[2]}));
    Key(Key::Escape);
    EXPECT_EQ(v[2]->backs, 1);
    EXPECT_EQ(v[1]->backs, 0);
    Hide(v[2]);
    Show(v[1]);
    Frame();
    EXPECT_EQ(stack->Shown(), Stacked({v[0], v[1]}));
}

TEST_F(ScreenStackTest, AViewDrawnOverAnotherStaysOnTopWhenTheOtherIsShownLater) {
    // A notice shown at launch, before the menu that opens under it.
    auto v = MakeViews({"Menu", "Notice"});
    Show(v[1]);
    Frame();
    Show(v[0]);
    Frame();
    EXPECT_EQ(stack->Shown(), Stacked({v[0], v[1]}));
    Key(Key::Escape);
    EXPECT_EQ(v[1]->backs, 1);
    EXPECT_EQ(v[0]->backs, 0);
}

TEST_F(ScreenStackTest, AnInnerViewIsPartOfTheViewAroundIt) {
    auto v = MakeViews({"LevelUp"});
    GameObject* notice = v[0]->gameObject().CreateChild("NewMode");
    auto* inner = notice->AddComponent<Probe>();
    inner->SetInner(true);
    stack->Take(*inner);
    Show(v[0]);
    Frame();
    EXPECT_EQ(stack->Shown(), Stacked({v[0]}));
    Key(Key::Escape);
    EXPECT_EQ(v[0]->backs, 1);
    EXPECT_EQ(inner->backs, 0);
}

TEST_F(ScreenStackTest, AModalViewSwallowsThePointerForWhatIsDrawnUnderIt) {
    auto v = MakeViews({"Menu", "Panel"});
    int under = 0, inside = 0, over = 0;
    Connections clicked;
    auto button = [&clicked](GameObject* parent, const char* name, int* clicks) {
        GameObject* o = parent->CreateChild(name);
        o->rect.sizeDelta = {200, 100};
        o->AddComponent<Image>();
        clicked.Add(o->AddComponent<Button>()->onClick.Add([clicks] { ++*clicks; }));
    };
    button(&v[0]->gameObject(), "Play", &under);
    // The panel has no picture of its own over the menu's button: only its modality stops the tap.
    GameObject* card = v[1]->gameObject().CreateChild("Card");
    card->rect.anchoredPosition = {0, 400};
    button(card, "Ok", &inside);
    // Drawn after the flow's views: an advert over everything still takes the pointer.
    button(&Canvas(), "Advert", &over);
    Canvas().Find("Advert")->rect.anchoredPosition = {0, -400};
    Show(v[0]);
    Show(v[1]);
    Frame();

    struct Case {
        bool modal;
        int under;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        under = inside = over = 0;
        v[1]->modal = c.modal;
        Hide(v[1]);  // the stack reads whether a view is modal when it is shown
        Frame();
        Show(v[1]);
        Frame();
        EXPECT_TRUE(Tap("Flow/Menu/Play"));
        EXPECT_TRUE(Tap("Flow/Panel/Card/Ok"));
        EXPECT_TRUE(Tap("Advert"));
        EXPECT_EQ(under, c.under) << "modal " << c.modal;
        EXPECT_EQ(inside, 1) << "modal " << c.modal;
        EXPECT_EQ(over, 1) << "modal " << c.modal;
    }
    // Hidden, the panel blocks nothing.
    v[1]->modal = true;
    Hide(v[1]);
    Frame();
    under = 0;
    EXPECT_TRUE(Tap("Flow/Menu/Play"));
    EXPECT_EQ(under, 1);
}

TEST_F(ScreenStackTest, AViewThatGoesAwayLeavesTheStack) {
    auto v = MakeViews({"Menu", "Popup"});
    Show(v[0]);
    Show(v[1]);
    Frame();
    v[1]->gameObject().Destroy();
    Frame();
    Frame();
    EXPECT_EQ(stack->Shown(), Stacked({v[0]}));
    Key(Key::Escape);
    EXPECT_EQ(v[0]->backs, 1);
}

}  // namespace
