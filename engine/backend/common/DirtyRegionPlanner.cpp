#include "engine/backend/common/DirtyRegionPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

static_assert(sizeof(DrawnTriangle) == 84, "DrawnTriangle is compared byte for byte: no padding");

bool DrawnTriangle::operator==(const DrawnTriangle& o) const {
    return std::memcmp(this, &o, sizeof o) == 0;
}

void DirtyRegionPlanner::Add(const DrawnTriangle& t) {
    DirtyBox b{t.xyuv[0][0], t.xyuv[0][1], t.xyuv[0][0], t.xyuv[0][1]};
    for (int k = 1; k < 3; ++k) {
        b.x0 = std::min(b.x0, t.xyuv[k][0]), b.y0 = std::min(b.y0, t.xyuv[k][1]);
        b.x1 = std::max(b.x1, t.xyuv[k][0]), b.y1 = std::max(b.y1, t.xyuv[k][1]);
    }
    // A pixel is covered when its centre is inside: one pixel of margin covers rounding.
    b = {std::floor(b.x0) - 1, std::floor(b.y0) - 1, std::ceil(b.x1) + 1, std::ceil(b.y1) + 1};
    b.x0 = std::max(b.x0, 0.f), b.y0 = std::max(b.y0, 0.f);
    b.x1 = std::min(b.x1, width), b.y1 = std::min(b.y1, height);
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
    regions.push_back(b);
    // Merge overlapping regions; past the cap, the pair that grows least.
    MergeOverlapping(regions);
    CapBoxes(regions, kMaxRegions);
    tooMuch = TotalArea(regions) > limit;
}

void DirtyRegionPlanner::Plan(const std::vector<DrawnTriangle>& a, const std::vector<DrawnTriangle>& b,
                              const std::vector<TextureId>& repainted,
                              const std::vector<DirtyBox>& scaledCopies, int outputW, int outputH) {
    regions.clear();
    width = static_cast<float>(outputW);
    height = static_cast<float>(outputH);
    limit = 0.5f * width * height;
    tooMuch = false;
    // Walk both frames in drawing order; where they part, find the nearest point where they
    // meet again (something inserted, removed or replaced) and mark what lies between.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size() && !tooMuch) {
        if (a[i] == b[j]) {
            ++i, ++j;
            continue;
        }
        std::size_t di = a.size() - i, dj = b.size() - j;  // default: the rest differs
        for (std::size_t k = 1; k <= kLookAhead; ++k) {
            if (i + k < a.size() && j + k < b.size() && a[i + k] == b[j + k]) {
                di = dj = k;
                break;
            }
            if (j + k < b.size() && a[i] == b[j + k]) {
                di = 0, dj = k;
                break;
            }
            if (i + k < a.size() && a[i + k] == b[j]) {
                di = k, dj = 0;
                break;
            }
        }
        for (std::size_t x = i; x < i + di && !tooMuch; ++x) Add(a[x]);
        for (std::size_t x = j; x < j + dj && !tooMuch; ++x) Add(b[x]);
        i += di, j += dj;
    }
    for (; i < a.size() && !tooMuch; ++i) Add(a[i]);
    for (; j < b.size() && !tooMuch; ++j) Add(b[j]);
    // Pictures decoded again at another size look different where they are drawn.
    if (!repainted.empty())
        for (const DrawnTriangle& t : b) {
            if (tooMuch) break;
            if (std::find(repainted.begin(), repainted.end(), t.texture) != repainted.end()) Add(t);
        }
    // A scaled copy cut by a clip rectangle samples other texels than the same copy whole, so
    // a region that touches one grows to hold all of it.
    for (bool grew = true; grew && !tooMuch;) {
        grew = false;
        for (const DirtyBox& r : scaledCopies) {
            // Only the part on screen counts (a region never grows past the window).
            const DirtyBox q{std::max(0.f, r.x0), std::max(0.f, r.y0), std::min(width, r.x1),
                             std::min(height, r.y1)};
            for (DirtyBox& d : regions) {
                const bool touches = q.x0 < d.x1 && d.x0 < q.x1 && q.y0 < d.y1 && d.y0 < q.y1;
                const bool inside = q.x0 >= d.x0 && q.y0 >= d.y0 && q.x1 <= d.x1 && q.y1 <= d.y1;
                if (touches && !inside) {
                    d = {std::min(d.x0, q.x0), std::min(d.y0, q.y0), std::max(d.x1, q.x1),
                         std::max(d.y1, q.y1)};
                    grew = true;
                }
            }
        }
        if (grew) {
            MergeOverlapping(regions);
            tooMuch = TotalArea(regions) > limit;
        }
    }
    if (tooMuch) regions.assign(1, DirtyBox{0, 0, width, height});
}

bool DirtyRegionPlanner::Whole(int outputW, int outputH) const {
    return regions.size() == 1 && regions[0].x0 <= 0 && regions[0].y0 <= 0 &&
           regions[0].x1 >= static_cast<float>(outputW) && regions[0].y1 >= static_cast<float>(outputH);
}

bool DirtyRegionPlanner::OnlyCreeps(const std::vector<DrawnTriangle>& a,
                                    const std::vector<DrawnTriangle>& b) {
    if (a.size() != b.size()) return false;
    bool moved = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const DrawnTriangle &s = a[i], &t = b[i];
        if (s == t) continue;
        if (s.texture != t.texture || s.clipped != t.clipped ||
            std::memcmp(s.clip, t.clip, sizeof s.clip) != 0)
            return false;
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(s.xyuv[k][0] - t.xyuv[k][0]) >= kCreepPixels ||
                std::fabs(s.xyuv[k][1] - t.xyuv[k][1]) >= kCreepPixels || s.xyuv[k][2] != t.xyuv[k][2] ||
                s.xyuv[k][3] != t.xyuv[k][3])
                return false;
            for (int c = 0; c < 4; ++c)
                if (std::abs(s.rgba[k][c] - t.rgba[k][c]) > kCreepColorSteps) return false;
        }
        moved = true;
    }
    return moved;
}

}  // namespace engine
