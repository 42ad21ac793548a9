// Layout groups place their active children in a row, a column or a grid with a fixed
// column count, once per frame in the layout phase. A child with a LayoutElement that
// asks to be ignored keeps its own place. With fitContent the group's own rect grows or
// shrinks along its main axis to hold its children (scroll view contents).
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

// Sizes a child asks of a layout group, or asks to be left alone.
class LayoutElement : public ComponentT<LayoutElement> {
public:
    static constexpr const char* kTypeName = "LayoutElement";
    bool ignoreLayout = false;
    float preferredWidth = -1;  // -1: use the current size
    float preferredHeight = -1;
    void Reflect(FieldVisitor& v) override {
        v.Field("ignoreLayout", ignoreLayout);
        v.Field("preferredWidth", preferredWidth);
        v.Field("preferredHeight", preferredHeight);
    }
};

class LayoutGroup : public Component {
public:
    LayoutGroup() { traits |= kLayoutGroup | kPassive; }
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    int childAlignment = 0;  // as TextAnchor: 0 upper left ... 8 lower right
    bool fitContent = false;

    void Reflect(FieldVisitor& v) override;
    virtual void Arrange() = 0;

protected:
    // Children that take part, in order.
    void Collect(std::vector<GameObject*>& out) const;
    // Places a child's top-left corner at (x, y) from the group's top-left, y growing down.
    static void Place(GameObject& child, float x, float y, float w, float h);
    mutable std::vector<GameObject*> scratch;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    void Reflect(FieldVisitor& v) override;

protected:
    void ArrangeAlong(bool horizontal);
};

class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    static constexpr const char* kTypeName = "HorizontalLayoutGroup";
    void Arrange() override { ArrangeAlong(true); }
};

class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    static constexpr const char* kTypeName = "VerticalLayoutGroup";
    void Arrange() override { ArrangeAlong(false); }
};

class GridLayoutGroup : public ComponentT<GridLayoutGroup, LayoutGroup> {
public:
    static constexpr const char* kTypeName = "GridLayoutGroup";
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int constraintCount = 0;  // columns; 0 fits as many as the width holds
    void Reflect(FieldVisitor& v) override;
    void Arrange() override;
    int Columns() const;
};

}  // namespace engine
