// Right-to-left layout: every object sits at its mirror image across its parent's centre,
// except under an object that keeps its direction (the world map).
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Left and right edges of the object on the canvas.
std::pair<float, float> Edges(const GameObject& o) {
    const Rect r = o.LocalRect();
    const Affine m = o.WorldMatrix();
    const float a = m.Apply({r.x, r.y}).x, b = m.Apply({r.xMax(), r.y}).x;
    return {std::min(a, b), std::max(a, b)};
}

TEST(MirrorTest, ObjectsMoveToTheirMirrorImageUnlessTheyKeepTheirDirection) {
    struct Case {
        Vector2 anchor;  // x anchors (min = max)
        float pivot, x, width;
        std::pair<float, float> ltr, rtl;
    } cases[] = {
        {{0, 0}, 0, 10, 100, {10, 110}, {890, 990}},  // at the left edge: to the right edge
        {{0.5f, 0.5f}, 0.5f, -200, 100, {250, 350}, {650, 750}},
        {{1, 1}, 1, -20, 300, {680, 980}, {20, 320}},
        {{0.5f, 0.5f}, 0.25f, 0, 400, {400, 800}, {200, 600}},  // an off-centre pivot
    };
    for (const auto& c : cases) {
        GameObject root("Canvas");
        root.rect.sizeDelta = {1000, 500};
        root.rect.pivot = {0, 0};
        GameObject* parent = root.CreateChild("Row");
        parent->rect.Stretch();
        GameObject* child = parent->CreateChild("Child");
        child->rect.anchorMin = {c.anchor.x, 0.5f};
        child->rect.anchorMax = {c.anchor.y, 0.5f};
        child->rect.pivot = {c.pivot, 0.5f};
        child->rect.anchoredPosition = {c.x, 0};
        child->rect.sizeDelta = {c.width, 50};
        GameObject::SetRightToLeft(false);
        EXPECT_EQ(Edges(*child), c.ltr) << c.x;
        GameObject::SetRightToLeft(true);
        EXPECT_EQ(Edges(*child), c.rtl) << c.x;
        parent->keepsDirection = true;
        EXPECT_EQ(Edges(*child), c.ltr) << c.x << " under a map";
        GameObject::SetRightToLeft(false);
    }
}

}  // namespace
