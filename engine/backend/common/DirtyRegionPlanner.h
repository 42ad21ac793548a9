// DirtyRegionPlanner: where a frame differs from the one on screen, as a few window-pixel
// rectangles to draw again, and whether it differs only by motion too small to see. The
// desktop's software renderer keeps its pixels between frames and asks this before each frame
// (SdlBackend); pure geometry on the frame's triangles, so it is tested without a window.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/backend/common/DirtyBoxes.h"
#include "engine/platform/Backend.h"

namespace engine {

// One triangle as drawn, in window pixels: compared byte for byte between frames, so every
// byte of it is set (no padding) and two alike triangles compare equal.
struct DrawnTriangle {
    TextureId texture;
    int clipped;
    float clip[4];     // x, y, width, height in canvas units, when clipped
    float xyuv[3][4];  // per corner: window x, y and texture u, v
    unsigned char rgba[3][4];
    bool operator==(const DrawnTriangle& o) const;
};

class DirtyRegionPlanner {
public:
    // Small, separate regions stay separate (the clock at the top, the hero at the bottom).
    static constexpr std::size_t kMaxRegions = 6;
    // How far ahead the walk looks for the frames to meet again after they part.
    static constexpr std::size_t kLookAhead = 256;
    // Motion under this (window pixels), or colours this many steps apart, is a creep.
    static constexpr float kCreepPixels = 0.5f;
    static constexpr int kCreepColorSteps = 2;

    // The regions of a width x height window where `now` differs from `shown`: triangles
    // added, removed or changed, and every triangle of a picture in `repainted` (decoded again,
    // same coordinates, new pixels). A region touching one of `scaledCopies` (copies the
    // blitter scales, which sample other texels when cut) grows to hold all of it on screen.
    // Past half the window, one region of the whole window. Empty when nothing changed.
    // Regions are clipped to the window and at most kMaxRegions.
    void Plan(const std::vector<DrawnTriangle>& shown, const std::vector<DrawnTriangle>& now,
              const std::vector<TextureId>& repainted, const std::vector<DirtyBox>& scaledCopies, int width,
              int height);
    const std::vector<DirtyBox>& Regions() const { return regions; }
    // Whether the regions planned are the whole window.
    bool Whole(int width, int height) const;

    // Whether `now` differs from `shown` only by triangles moved less than kCreepPixels or
    // with colours at most kCreepColorSteps apart: nothing added, removed, swapped or retextured.
    static bool OnlyCreeps(const std::vector<DrawnTriangle>& shown, const std::vector<DrawnTriangle>& now);

private:
    // Adds a triangle's bounds with a pixel of margin; notes when the regions pass half the window.
    void Add(const DrawnTriangle& t);

    std::vector<DirtyBox> regions;
    float width = 0, height = 0, limit = 0;
    bool tooMuch = false;
};

}  // namespace engine
