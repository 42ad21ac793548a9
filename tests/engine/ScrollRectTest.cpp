#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A 600 x 800 list in the middle of the canvas (screen x 240..840, y 560..1360) whose content
// hangs from the view's top edge, with a button as its first row (screen y 560..660).
class ScrollRectTest : public testing_support::EngineFixture {
protected:
    engine::Connections connections;
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
    int clicks = 0;

    static constexpr Vector2 kRow{540, 610};

    void Build(float contentHeight, ScrollRect::MovementType type = ScrollRect::MovementType::Elastic,
               GameObject* parent = nullptr) {
        view = (parent ? parent : &Canvas())->CreateChild("List");
        view->rect.sizeDelta = {600, 800};
        view->AddComponent<Image>();
        view->AddComponent<Mask>();
        content = view->CreateChild("Content");
        content->rect.anchorMin = {0, 1};
        content->rect.anchorMax = {1, 1};
        content->rect.pivot = {0.5f, 1};
        content->rect.sizeDelta = {0, contentHeight};
        GameObject* row = content->CreateChild("Row");
        row->rect.anchorMin = row->rect.anchorMax = {0.5f, 1};
        row->rect.pivot = {0.5f, 1};
        row->rect.sizeDelta = {600, 100};
        row->AddComponent<Image>();
        connections.Add(row->AddComponent<Button>()->onClick.Add([this] { ++clicks; }));
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = type;
        Frame();
    }

    float Y() const { return content->rect.anchoredPosition.y; }

    void Push(InputEvent::Type type, Vector2 at, float wheel = 0) {
        InputEvent e{type, at};
        e.wheel = wheel;
        backend.Push(e);
    }
    // Presses at `from`, moves by `step` once a frame `steps` times; releases when asked.
    void Drag(Vector2 from, Vector2 step, int steps, bool release = true) {
        Push(InputEvent::Type::PointerMove, from);
        Push(InputEvent::Type::PointerDown, from);
        Frame();
        Vector2 at = from;
        for (int i = 0; i < steps; ++i) {
            at += step;
            Push(InputEvent::Type::PointerMove, at);
            Frame();
        }
        if (release) {
            Push(InputEvent::Type::PointerUp, at);
            Frame();
        }
    }
};

TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTopBothWays) {
    Build(2000);  // 1200 hidden below the view
    struct Case {
        float y, normalized;
    };
    for (Case c : {Case{0, 1}, Case{1200, 0}, Case{300, 0.75f}, Case{-120, 1.1f}}) {
        content->rect.anchoredPosition.y = c.y;
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.normalized, 1e-4) << "content at " << c.y;
        content->rect.anchoredPosition.y = 555;
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(Y(), c.y, 0.02) << "normalized " << c.normalized;
    }
}

TEST_F(ScrollRectTest, ShortContentRestsWhereItsPivotPutsIt) {
    Build(300);  // shorter than the view, pivoted at its top
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 0, 0.02) << "a short list stays at the top whatever the position asked";
    content->rect.anchoredPosition.y = 200;  // pushed up: springs back down to the top
    Seconds(1);
    EXPECT_NEAR(Y(), 0, 1);
}

TEST_F(ScrollRectTest, DragMovesContentWithTheFingerAndCancelsTheClick) {
    Build(4000);
    int ends = 0;
    connections.Add(scroll->onEndDrag.Add([&] { ++ends; }));
    Vector2 last;
    connections.Add(scroll->onValueChanged.Add([&](Vector2 p) { last = p; }));
    Drag(kRow, {0, -30}, 10, false);  // the finger goes up 300; the drag starts after the first 30
    EXPECT_FLOAT_EQ(Y(), 270) << "content follows the finger from where the drag began";
    EXPECT_NEAR(last.y, scroll->VerticalNormalizedPosition(), 1e-5);
    EXPECT_TRUE(scroll->IsDragging());
    Push(InputEvent::Type::PointerUp, kRow + Vector2{0, -300});
    Frame();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(clicks, 0) << "a drag is no tap";
    EXPECT_GT(scroll->Velocity().y, 0) << "the list glides on after release";
}

TEST_F(ScrollRectTest, TapsAndSmallWobblesStillReachTheButtonInside) {
    Build(4000);
    ASSERT_TRUE(Tap("List/Content/Row"));
    Drag(kRow, {0, -6}, 3);  // under the drag threshold
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Y(), 0);
}

TEST_F(ScrollRectTest, DragAcrossTheAxisGoesToTheOuterScrollView) {
    // A sideways pager holding the vertical list: a sideways drag must page, not scroll.
    GameObject* pager = Canvas().CreateChild("Pager");
    pager->rect.sizeDelta = {1080, 1000};
    pager->AddComponent<Image>();
    GameObject* pages = pager->CreateChild("Pages");
    pages->rect.sizeDelta = {3240, 1000};
    auto* outer = pager->AddComponent<ScrollRect>();
    outer->content = pages;
    outer->vertical = false;
    Build(4000, ScrollRect::MovementType::Elastic, pages);
    const float pagesX = pages->rect.anchoredPosition.x;

    Drag(kRow, {-30, 0}, 6, false);
    EXPECT_FLOAT_EQ(pages->rect.anchoredPosition.x, pagesX - 150);
    EXPECT_EQ(Y(), 0);
    Push(InputEvent::Type::PointerUp, kRow + Vector2{-180, 0});
    Frame();

    outer->StopMovement();
    const float pagedX = pages->rect.anchoredPosition.x;
    Drag(scroll->gameObject().WorldMatrix().Apply({0, 300}), {0, -30}, 6, false);
    EXPECT_FLOAT_EQ(Y(), 150) << "an upward drag scrolls the inner list";
    EXPECT_FLOAT_EQ(pages->rect.anchoredPosition.x, pagedX);
}

TEST_F(ScrollRectTest, PullingPastTheTopDependsOnTheMovementType) {
    struct Case {
        ScrollRect::MovementType type;
        const char* name;
    };
    for (Case c : {Case{ScrollRect::MovementType::Unrestricted, "unrestricted"},
                   Case{ScrollRect::MovementType::Elastic, "elastic"},
                   Case{ScrollRect::MovementType::Clamped, "clamped"}}) {
        Build(2000, c.type);
        Drag(kRow, {0, 30}, 10, false);  // pull the top of the list down by 270
        const float pulled = Y();
        Push(InputEvent::Type::PointerUp, kRow + Vector2{0, 300});
        Seconds(2);
        switch (c.type) {
            case ScrollRect::MovementType::Unrestricted:
                EXPECT_NEAR(pulled, -270, 0.01) << c.name;
                EXPECT_LE(Y(), -270) << c.name << ": nothing pulls it back";
                break;
            case ScrollRect::MovementType::Elastic:
                EXPECT_LT(pulled, -20) << c.name;
                EXPECT_GT(pulled, -200) << c.name << ": the pull feels a rubber band";
                EXPECT_NEAR(Y(), 0, 0.5) << c.name << ": springs back to the top";
                break;
            case ScrollRect::MovementType::Clamped:
                EXPECT_NEAR(pulled, 0, 0.01) << c.name;
                EXPECT_NEAR(Y(), 0, 0.01) << c.name;
                break;
        }
        view->Destroy();
        Frame();
    }
}

TEST_F(ScrollRectTest, GlideSlowsDownAndStops) {
    Build(20000);
    Drag(kRow, {0, -40}, 10);
    const float released = Y();
    Frame();
    const float firstStep = Y() - released;
    EXPECT_GT(firstStep, 0);
    Seconds(1);
    const float oneSecond = Y();
    Seconds(5);
    EXPECT_GT(oneSecond - released, 10 * firstStep) << "keeps gliding for a while";
    EXPECT_EQ(scroll->Velocity().y, 0) << "and comes to rest";
    const float rest = Y();
    Frames(3);
    EXPECT_EQ(Y(), rest);
}

TEST_F(ScrollRectTest, StopMovementAndATouchEndTheGlide) {
    Build(20000);
    Drag(kRow, {0, -40}, 10);
    scroll->StopMovement();
    const float stopped = Y();
    Frames(5);
    EXPECT_EQ(Y(), stopped);

    Drag(kRow, {0, -40}, 10);
    ASSERT_GT(scroll->Velocity().y, 0);
    Push(InputEvent::Type::PointerMove, kRow);
    Push(InputEvent::Type::PointerDown, kRow);  // a finger on the gliding list
    Frame();
    const float touched = Y();
    Frames(5);
    EXPECT_EQ(Y(), touched);
    Push(InputEvent::Type::PointerUp, kRow);
    Frame();
}

TEST_F(ScrollRectTest, WheelScrollsAndClampedStopsAtTheEnd) {
    Build(2000, ScrollRect::MovementType::Clamped);
    scroll->scrollSensitivity = 100;
    scroll->SetVerticalNormalizedPosition(0.5f);  // content at 600
    Push(InputEvent::Type::Wheel, kRow, -2);      // towards the user: further down the list
    Frame();
    EXPECT_NEAR(Y(), 800, 0.01);
    Push(InputEvent::Type::Wheel, kRow, 3);
    Frame();
    EXPECT_NEAR(Y(), 500, 0.01);
    Push(InputEvent::Type::Wheel, kRow, -50);
    Frame();
    EXPECT_NEAR(Y(), 1200, 0.01) << "clamped at the bottom";
}

TEST_F(ScrollRectTest, FollowsAContentSizedByItsLayoutGroup) {
    Build(0);
    content->Find("Row")->Destroy();
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->fitContent = true;
    column->paddingBottom = 40;
    Frame();
    for (int i = 0; i < 30; ++i) {
        GameObject* row = content->CreateChild("Item");
        row->rect.sizeDelta = {600, 100};
        row->AddComponent<Image>();
    }
    // Asked before the frame's layout ran: the position must already count the new rows.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 3040 - 800, 0.02);
    Frame();
    EXPECT_FLOAT_EQ(content->Size().y, 3040);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-5);

    auto* grid = content->AddComponent<GridLayoutGroup>();
    column->SetEnabled(false);
    grid->cellSize = {200, 150};
    grid->constraintCount = 3;
    grid->fitContent = true;
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->Size().y, 1500);  // 10 rows of 150
    EXPECT_NEAR(Y(), 350, 0.02);
}

TEST_F(ScrollRectTest, DisabledScrollRectLetsDragsThrough) {
    Build(4000);
    scroll->SetEnabled(false);
    Drag(kRow, {0, -30}, 10);
    EXPECT_EQ(Y(), 0);
    scroll->SetEnabled(true);
    Drag(kRow, {0, -30}, 10);
    EXPECT_GT(Y(), 0);
}

TEST_F(ScrollRectTest, LoadsFromALayoutWithItsReferences) {
    LayoutAsset layout;
    layout.file = "data/layouts/test_list.json";
    layout.root = nlohmann::json::parse(R"({
        "name": "List", "rect": {"size": [600, 800]},
        "components": [{"type": "Image"}, {"type": "Mask"},
                       {"type": "ScrollRect", "content": "@Content", "horizontal": false,
                        "movementType": "Clamped", "decelerationRate": 0.2}],
        "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                 "size": [0, 2000]}}]})");
    std::vector<std::string> errors;
    GameObject* list = Layouts::Instantiate(layout, &Canvas(), &errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(list, nullptr);
    auto* loaded = list->GetComponent<ScrollRect>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->content, list->Find("Content"));
    EXPECT_EQ(loaded->movementType, ScrollRect::MovementType::Clamped);

    // A copy scrolls its own content.
    GameObject* copy = GameObject::Instantiate(*list, &Canvas());
    auto* copied = copy->GetComponent<ScrollRect>();
    EXPECT_EQ(copied->content, copy->Find("Content"));
    copied->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(copy->Find("Content")->rect.anchoredPosition.y, 1200, 0.02);
    EXPECT_EQ(list->Find("Content")->rect.anchoredPosition.y, 0);
}

}  // namespace
