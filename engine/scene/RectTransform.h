// RectTransform: where a UI object sits inside its parent's rectangle.
// Anchors are fractions of the parent's rect (0,0 is the bottom-left corner, y points up),
// the pivot is a fraction of the object's own rect, anchoredPosition places the pivot
// relative to the anchor reference point, and sizeDelta is the size beyond the anchors' span.
#pragma once

#include "engine/scene/Math.h"

namespace engine {

struct RectTransform {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
    Vector3 localScale{1, 1, 1};
    float rotation = 0;  // degrees around the pivot, counter-clockwise

    // Own size for a parent of the given size.
    Vector2 SizeIn(Vector2 parentSize) const {
        return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    // Anchor reference point, relative to the parent's pivot.
    Vector2 AnchorReference(Vector2 parentSize, Vector2 parentPivot) const {
        Vector2 a{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
        return (a - parentPivot) * parentSize;
    }
    // Full-stretch helper: anchors 0..1, no offsets.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

}  // namespace engine
