#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

void LayoutGroup::Reflect(FieldVisitor& v) {
    v.Field("paddingLeft", paddingLeft);
    v.Field("paddingRight", paddingRight);
    v.Field("paddingTop", paddingTop);
    v.Field("paddingBottom", paddingBottom);
    v.Field("childAlignment", childAlignment);
    v.Field("fitContent", fitContent);
}

void LayoutGroup::Collect(std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& c : gameObject().Children()) {
        if (!c->ActiveSelf() || c->IsDestroyed()) continue;
        if (auto* e = c->GetComponent<LayoutElement>(); e && e->ignoreLayout) continue;
        out.push_back(c.get());
    }
}

void LayoutGroup::Place(GameObject& child, float x, float y, float w, float h) {
    RectTransform& r = child.rect;
    r.anchorMin = r.anchorMax = {0, 1};
    r.sizeDelta = {w, h};
    r.anchoredPosition = {x + r.pivot.x * w, -(y + (1 - r.pivot.y) * h)};
}

void HorizontalOrVerticalLayoutGroup::Reflect(FieldVisitor& v) {
    LayoutGroup::Reflect(v);
    v.Field("spacing", spacing);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
}

void HorizontalOrVerticalLayoutGroup::ArrangeAlong(bool horizontal) {
    Collect(scratch);
    GameObject& self = gameObject();
    Vector2 size = self.Size();
    const float innerW = size.x - paddingLeft - paddingRight;
    const float innerH = size.y - paddingTop - paddingBottom;
    const float mainAvail = horizontal ? innerW : innerH;
    const float crossAvail = horizontal ? innerH : innerW;
    const bool controlMain = horizontal ? childControlWidth : childControlHeight;
    const bool controlCross = horizontal ? childControlHeight : childControlWidth;
    const bool expandMain = horizontal ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = horizontal ? childForceExpandHeight : childForceExpandWidth;
    const auto n = static_cast<float>(scratch.size());

    auto preferred = [&](GameObject* c, bool mainAxis) {
        bool alongX = mainAxis == horizontal;
        if (auto* e = c->GetComponent<LayoutElement>()) {
            float p = alongX ? e->preferredWidth : e->preferredHeight;
            if (p >= 0) return p;
        }
        Vector2 s = c->Size();
        return alongX ? s.x : s.y;
    };

    float share = n > 0 ? (mainAvail - spacing * (n - 1)) / n : 0;
    float total = 0;
    for (GameObject* c : scratch) total += (controlMain && expandMain) ? share : preferred(c, true);
    total += n > 1 ? spacing * (n - 1) : 0;

    if (fitContent) {
        float want = total + (horizontal ? paddingLeft + paddingRight : paddingTop + paddingBottom);
        RectTransform& r = self.rect;
        // Grows from the pivot side the way a content rect under a scroll view expects.
        if (horizontal) r.sizeDelta.x += want - size.x;
        else r.sizeDelta.y += want - size.y;
        size = self.Size();
    }

    const int column = childAlignment % 3, row = childAlignment / 3;
    float slack = std::max(0.f, (horizontal ? size.x - paddingLeft - paddingRight : size.y - paddingTop - paddingBottom) - total);
    float align = horizontal ? (column == 0 ? 0 : column == 1 ? 0.5f : 1) : (row == 0 ? 0 : row == 1 ? 0.5f : 1);
    float crossAlign = horizontal ? (row == 0 ? 0 : row == 1 ? 0.5f : 1) : (column == 0 ? 0 : column == 1 ? 0.5f : 1);
    float cursor = slack * align;
    for (GameObject* c : scratch) {
        float mainSize = (controlMain && expandMain) ? share : controlMain ? preferred(c, true) : preferred(c, true);
        float crossSize = controlCross ? (expandCross ? crossAvail : preferred(c, false)) : preferred(c, false);
        float crossPos = (crossAvail - crossSize) * crossAlign;
        if (horizontal)
            Place(*c, paddingLeft + cursor, paddingTop + crossPos, mainSize, crossSize);
        else
            Place(*c, paddingLeft + crossPos, paddingTop + cursor, crossSize, mainSize);
        cursor += mainSize + spacing;
    }
}

void GridLayoutGroup::Reflect(FieldVisitor& v) {
    LayoutGroup::Reflect(v);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("constraintCount", constraintCount);
}

int GridLayoutGroup::Columns() const {
    if (constraintCount > 0) return constraintCount;
    float inner = gameObject().Size().x - paddingLeft - paddingRight;
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / (cellSize.x + spacing.x))));
}

void GridLayoutGroup::Arrange() {
    Collect(scratch);
    GameObject& self = gameObject();
    const int columns = Columns();
    const int count = static_cast<int>(scratch.size());
    const int rows = (count + columns - 1) / columns;
    const float blockW = static_cast<float>(columns) * cellSize.x + static_cast<float>(std::max(0, columns - 1)) * spacing.x;
    const float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    if (fitContent) {
        Vector2 size = self.Size();
        self.rect.sizeDelta.y += blockH + paddingTop + paddingBottom - size.y;
    }
    Vector2 size = self.Size();
    const int column = childAlignment % 3, row = childAlignment / 3;
    float slackX = std::max(0.f, size.x - paddingLeft - paddingRight - blockW);
    float slackY = std::max(0.f, size.y - paddingTop - paddingBottom - blockH);
    float x0 = paddingLeft + slackX * (column == 0 ? 0 : column == 1 ? 0.5f : 1);
    float y0 = paddingTop + slackY * (row == 0 ? 0 : row == 1 ? 0.5f : 1);
    for (int i = 0; i < count; ++i) {
        int cx = i % columns, cy = i / columns;
        Place(*scratch[static_cast<std::size_t>(i)], x0 + static_cast<float>(cx) * (cellSize.x + spacing.x),
              y0 + static_cast<float>(cy) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace engine
