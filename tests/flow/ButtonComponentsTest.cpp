#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "support/EngineFixture.h"
#include "ui/ButtonActivePassive.h"
#include "ui/ButtonSubMenu.h"
#include "ui/PointerButton.h"

using namespace engine;

namespace {

class PointerButtonTest : public testing_support::EngineFixture {
protected:
    engine::Connections connections;
    PointerButton* answer = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        EngineFixture::SetUp();
        answer = Make("Answer", {0, 0});
        Make("Other", {0, 400});
    }
    PointerButton* Make(const char* name, Vector2 pos) {
        GameObject* o = Canvas().CreateChild(name);
        o->rect.anchoredPosition = pos;
        o->rect.sizeDelta = {300, 150};
        o->AddComponent<Image>();
        auto* b = o->AddComponent<PointerButton>();
        std::string n = name;
        connections.Add(b->OnPointerPress.Add([this, n] { events.push_back(n + ":press"); }));
        connections.Add(b->OnPointerRelease.Add([this, n] { events.push_back(n + ":release"); }));
        connections.Add(b->OnClick.Add([this, n] { events.push_back(n + ":click"); }));
        return b;
    }
    void Pointer(InputEvent::Type type, const char* path) {
        backend.Push({type, *automation->ScreenCenter(path)});
        Frame();
    }
};

TEST_F(PointerButtonTest, PressThenSlideOffReleasesWithoutClick) {
    Pointer(InputEvent::Type::PointerDown, "Answer");
    Pointer(InputEvent::Type::PointerMove, "Other");
    Pointer(InputEvent::Type::PointerUp, "Other");
    EXPECT_EQ(events,
              (std::vector<std::string>{"Answer:press", "Answer:release", "Other:press", "Other:click"}));
}

TEST_F(PointerButtonTest, FingerSlidingOntoTheElementPressesAndClicksOnce) {
    backend.Push({InputEvent::Type::PointerDown, {540, 100}});  // outside both
    Frame();
    Pointer(InputEvent::Type::PointerMove, "Answer");
    Pointer(InputEvent::Type::PointerUp, "Answer");
    EXPECT_EQ(events, (std::vector<std::string>{"Answer:press", "Answer:click"}));
}

TEST_F(PointerButtonTest, LockingWhileHeldReleasesOnceAndNoLaterClickFollows) {
    Pointer(InputEvent::Type::PointerDown, "Answer");
    answer->SetInteractable(false);
    answer->SetInteractable(false);
    Pointer(InputEvent::Type::PointerDown, "Answer");  // ignored while locked
    answer->SetInteractable(true);
    // The held state was cleared when it was locked, so this release clicks nothing.
    Pointer(InputEvent::Type::PointerUp, "Other");
    EXPECT_EQ(events, (std::vector<std::string>{"Answer:press", "Answer:release"}));
    EXPECT_EQ(PointerButton::swipingPointer, nullptr);
}

using ButtonSubMenuTest = testing_support::EngineFixture;

TEST_F(ButtonSubMenuTest, PanelTakesInputOnlyAfterItsFadeIn) {
    auto openHolder = std::make_unique<GameObject>("Open", false);
    GameObject* open = openHolder.get();
    open->rect.anchoredPosition = {0, -600};
    open->AddComponent<Image>();
    open->AddComponent<Button>();
    Canvas().AddChild(std::move(openHolder));
    auto panelHolder = std::make_unique<GameObject>("Panel", false);
    auto* group = panelHolder->AddComponent<CanvasGroup>();
    GameObject* close = panelHolder->CreateChild("Close");
    close->AddComponent<Image>();
    auto* closeButton = close->AddComponent<Button>();
    GameObject* panel = Canvas().AddChild(std::move(panelHolder));
    auto* sub = open->AddComponent<ButtonSubMenu>();
    sub->panel = panel;
    sub->canvasGroup = group;
    sub->closeButton = closeButton;
    sub->animationTime = 0.5f;
    open->SetActive(true);  // its creation hook wires both buttons

    Tap("Open");
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(closeButton->IsInteractable());
    Seconds(0.6);
    EXPECT_TRUE(closeButton->IsInteractable());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Tap("Panel/Close");
    EXPECT_FALSE(closeButton->IsInteractable());
    Seconds(0.6);
    EXPECT_FALSE(panel->ActiveSelf());
}

using ButtonActivePassiveTest = testing_support::EngineFixture;

TEST_F(ButtonActivePassiveTest, LookFollowsInteractivity) {
    GameObject* o = Canvas().CreateChild("Next");
    auto* ap = o->AddComponent<ButtonActivePassive>();
    ap->button = o->AddComponent<Button>();
    ap->goActive = o->CreateChild("On");
    ap->goPassive = o->CreateChild("Off");
    int clicks = 0;
    auto connection = ap->AddListener([&] { ++clicks; });
    ap->SetInteractible(false);
    EXPECT_FALSE(ap->Interactible());
    EXPECT_FALSE(ap->goActive->ActiveSelf());
    EXPECT_TRUE(ap->goPassive->ActiveSelf());
    ap->SetInteractible(true);
    EXPECT_TRUE(ap->goActive->ActiveSelf());
    ap->button->Click();
    ap->RemoveAllListeners();
    ap->button->Click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
