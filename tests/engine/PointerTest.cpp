#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class PointerTest : public testing_support::EngineFixture {
protected:
    engine::Connections connections;
    Button* MakeButton(GameObject* parent, const std::string& name, Vector2 pos, int* clicks) {
        GameObject* o = parent->CreateChild(name);
        o->rect.anchoredPosition = pos;
        o->rect.sizeDelta = {200, 100};
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        connections.Add(b->onClick.Add([clicks] { ++*clicks; }));
        return b;
    }
    void Push(InputEvent::Type type, Vector2 screen) { backend.Push({type, screen}); }
};

TEST_F(PointerTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton(&Canvas(), "A", {0, 0}, &a);
    MakeButton(&Canvas(), "B", {0, 300}, &b);
    EXPECT_TRUE(Tap("A"));
    EXPECT_EQ(a, 1);
    // Press on A, release over B: nobody clicks.
    Push(InputEvent::Type::PointerDown, *automation->ScreenCenter("A"));
    Frame();
    Push(InputEvent::Type::PointerUp, *automation->ScreenCenter("B"));
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(PointerTest, TopmostElementTakesThePointer) {
    int under = 0, over = 0;
    MakeButton(&Canvas(), "Under", {0, 0}, &under);
    MakeButton(&Canvas(), "Over", {0, 0}, &over);  // later sibling draws on top
    Tap("Under");
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
}

TEST_F(PointerTest, CanvasGroupsBlockOrPassInput) {
    int clicks = 0, below = 0;
    MakeButton(&Canvas(), "Below", {0, 0}, &below);
    GameObject* panel = Canvas().CreateChild("Panel");
    panel->rect.Stretch();
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* button = MakeButton(panel, "Btn", {0, 0}, &clicks);
    group->interactable = false;
    Tap("Panel/Btn");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 0);  // swallowed, not passed through
    EXPECT_FALSE(button->IsInteractable());
    group->interactable = true;
    group->blocksRaycasts = false;
    Tap("Panel/Btn");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 1);  // the group lets the pointer through to what lies under it
    group->blocksRaycasts = true;
    Tap("Panel/Btn");
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, EscapeIsTheBackKeyForOneFrame) {
    automation->PressKey(Key::Escape, [this] {
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    });
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

TEST_F(PointerTest, UnchangedFramesAreNotRedrawn) {
    Canvas().CreateChild("Box")->AddComponent<Image>();
    Frame();
    long before = backend.Presents();
    Frames(10);
    EXPECT_EQ(backend.Presents(), before);
    Canvas().Find("Box")->rect.anchoredPosition = {10, 0};
    Frame();
    EXPECT_EQ(backend.Presents(), before + 1);
}

}  // namespace
