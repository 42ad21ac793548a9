// Graphic: base of everything drawn (images, texts). It has a colour, takes pointer
// input when raycastTarget is set, and draws itself into the frame's draw list.
#pragma once

#include "engine/platform/Backend.h"
#include "engine/scene/Component.h"

namespace engine {

struct DrawContext {
    DrawList* list = nullptr;
    Backend* backend = nullptr;
    Affine matrix;       // object's pivot space to canvas pixels (y down)
    Rect rect;           // object's rect in pivot space
    float alpha = 1;     // product of the canvas groups above
    const Rect* clip = nullptr;
    // The four corners of a local rect in canvas pixels: bottom-left, bottom-right, top-right, top-left.
    void Corners(const Rect& r, Vector2 out[4]) const {
        out[0] = matrix.Apply({r.x, r.y});
        out[1] = matrix.Apply({r.xMax(), r.y});
        out[2] = matrix.Apply({r.xMax(), r.yMax()});
        out[3] = matrix.Apply({r.x, r.yMax()});
    }
};

class Graphic : public Component {
public:
    Graphic() { traits |= kGraphic; }
    Color color = Color::White();
    bool raycastTarget = true;

    void Reflect(FieldVisitor& v) override {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
    }
    virtual void Draw(DrawContext& ctx) = 0;
    void SetAlpha(float a) { color.a = a; }
    // The colour it is drawn with: its own colour times the tint a button puts on it.
    Color DrawColor(float alpha) const {
        Color c = color * stateTint;
        c.a *= alpha;
        return c;
    }
    // Set by buttons for their pressed and disabled looks; not saved in layouts.
    Color stateTint = Color::White();
};

}  // namespace engine
