// Image: draws a picture (or a plain colour when it has none), tinted by its colour.
// Sliced pictures keep their borders; filled images show a fraction, horizontally,
// vertically or as a clock hand sweep (Radial360).
#pragma once

#include "engine/assets/Assets.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public ComponentT<Image, Graphic> {
public:
    static constexpr const char* kTypeName = "Image";
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const Sprite* sprite = nullptr;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    float pixelsPerUnit = 1;  // sliced: canvas units per picture pixel of the borders
    // A thin frame around the drawn picture, so white flags stay visible on white cards.
    float outline = 0;
    Color outlineColor{0, 0, 0, 0.18f};

    Image() { traits |= kPassive; }

    void Reflect(FieldVisitor& v) override;
    void Draw(DrawContext& ctx) override;
    // The rect the picture covers once aspect is kept.
    Rect DrawRect(const Rect& r) const;

private:
    void DrawSliced(DrawContext& ctx, const Rect& r, Color c);
    void DrawFilled(DrawContext& ctx, const Rect& r, Color c);
};

}  // namespace engine
