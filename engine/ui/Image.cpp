#include "engine/ui/Image.h"

#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("sprite", sprite);
    v.Enum("imageType", type, {"Simple", "Sliced", "Filled"});
    v.Field("preserveAspect", preserveAspect);
    v.Enum("fillMethod", fillMethod, {"Horizontal", "Vertical", "Radial360"});
    v.Field("fillAmount", fillAmount);
    v.Field("fillClockwise", fillClockwise);
    v.Field("fillOrigin", fillOrigin);
    v.Field("pixelsPerUnit", pixelsPerUnit);
    v.Field("outline", outline);
    v.Field("outlineColor", outlineColor);
}

Rect Image::DrawRect(const Rect& r) const {
    if (!preserveAspect || !sprite || r.height <= 0 || r.width <= 0) return r;
    float aspect = sprite->Aspect();
    float w = r.width, h = r.height;
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

void Image::Draw(DrawContext& ctx) {
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.001f) return;
    Rect r = DrawRect(ctx.rect);
    if (outline > 0) {
        Color oc = outlineColor;
        oc.a *= ctx.alpha * c.a;
        const float w = outline;
        const Rect sides[4] = {{r.x - w, r.y - w, r.width + 2 * w, w},
                               {r.x - w, r.yMax(), r.width + 2 * w, w},
                               {r.x - w, r.y, w, r.height},
                               {r.xMax(), r.y, w, r.height}};
        const Vector2 none[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
        for (const Rect& side : sides) {
            Vector2 corners[4];
            ctx.Corners(side, corners);
            ctx.list->AddQuad(0, corners, none, oc, ctx.clip);
        }
    }
    if (type == Type::Sliced && sprite && sprite->HasBorder()) return DrawSliced(ctx, r, c);
    if (type == Type::Filled) return DrawFilled(ctx, r, c);
    Vector2 corners[4];
    ctx.Corners(r, corners);
    const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ctx.list->AddQuad(sprite ? sprite->texture : 0, corners, uvs, c, ctx.clip);
}

void Image::DrawSliced(DrawContext& ctx, const Rect& r, Color c) {
    float l = sprite->borderLeft * pixelsPerUnit, b = sprite->borderBottom * pixelsPerUnit;
    float rt = sprite->borderRight * pixelsPerUnit, t = sprite->borderTop * pixelsPerUnit;
    // Borders wider than the rect shrink together so the corners never overlap.
    float sx = (l + rt) > r.width && (l + rt) > 0 ? r.width / (l + rt) : 1.f;
    float sy = (b + t) > r.height && (b + t) > 0 ? r.height / (b + t) : 1.f;
    l *= sx, rt *= sx, b *= sy, t *= sy;
    const float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    const float w = static_cast<float>(sprite->width), h = static_cast<float>(sprite->height);
    const float us[4] = {0, sprite->borderLeft / w, 1 - sprite->borderRight / w, 1};
    const float vs[4] = {1, 1 - sprite->borderBottom / h, sprite->borderTop / h, 0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            Vector2 corners[4];
            ctx.Corners({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, corners);
            const Vector2 uvs[4] = {
                {us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
            ctx.list->AddQuad(sprite->texture, corners, uvs, c, ctx.clip);
        }
}

void Image::DrawFilled(DrawContext& ctx, const Rect& r, Color c) {
    float f = Clamp01(fillAmount);
    if (f <= 0) return;
    TextureId tex = sprite ? sprite->texture : 0;
    if (fillMethod != FillMethod::Radial360) {
        Rect part = r;
        float u0 = 0, u1 = 1, v0 = 1, v1 = 0;  // v at the bottom and at the top
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * f;
            // Bars fill from where a line starts to read: from the right in a right-to-left language.
            if ((fillOrigin == 1) != Text::RightToLeft())
                part.x = r.xMax() - part.width, u0 = 1 - f;
            else
                u1 = f;
        } else {
            part.height = r.height * f;
            if (fillOrigin == 1)
                part.y = r.yMax() - part.height, v0 = f;
            else
                v1 = 1 - f;
        }
        Vector2 corners[4];
        ctx.Corners(part, corners);
        const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        ctx.list->AddQuad(tex, corners, uvs, c, ctx.clip);
        return;
    }
    // Radial: a fan from the centre sweeping from the origin side.
    constexpr int kSteps = 72;
    const float pi = 3.14159265358979f;
    const float startAngles[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
    float start = startAngles[((fillOrigin % 4) + 4) % 4];
    float sweep = 2 * pi * f * (fillClockwise ? -1.f : 1.f);
    Vector2 center = r.Center();
    auto& list = *ctx.list;
    auto first = static_cast<std::uint32_t>(list.vertices.size());
    auto push = [&](Vector2 local) {
        Vector2 p = ctx.matrix.Apply(local);
        float u = r.width > 0 ? (local.x - r.x) / r.width : 0;
        float v = r.height > 0 ? 1 - (local.y - r.y) / r.height : 0;
        list.vertices.push_back({p.x, p.y, u, v, c});
    };
    push(center);
    int steps = std::max(2, static_cast<int>(std::ceil(kSteps * f)));
    for (int i = 0; i <= steps; ++i) {
        float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        float dx = std::cos(a), dy = std::sin(a);
        // The ray from the centre meets the rect's edge where the larger axis fraction reaches 1.
        float hx = r.width / 2, hy = r.height / 2;
        float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e9f;
        float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e9f;
        float t = std::min(tx, ty);
        push({center.x + dx * t, center.y + dy * t});
    }
    list.AddFan(tex, first, static_cast<std::uint32_t>(steps + 2), ctx.clip);
}

}  // namespace engine
