// What a partial redraw draws again: the regions where a frame's triangles differ from the
// frame on screen, in a 100 x 200 window, and which frames wait as too small a motion to see.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/common/DirtyRegionPlanner.h"

using namespace engine;

namespace {

// Feeds hand-made triangle lists to the planner and compares the boxes it answers with ones worked
// out by hand. Tri builds a triangle from its bounding box, and the constants made with it are
// shared by the tests, which copy them before altering anything. Plan takes the shown and the new
// list, then Regions and Whole report on that latest call. OnlyCreeps is asked on the class
// itself, with two lists and no planner.
constexpr int kW = 100, kH = 200;

// A right triangle over the box (x0, y0) - (x1, y1), white, untextured unless asked.
DrawnTriangle Tri(float x0, float y0, float x1, float y1, TextureId texture = 0) {
    DrawnTriangle t;
    // Fields not set below, such as clipped, must start at zero, or triangles meant to be equal
    // could differ by leftover memory.
    std::memset(&t, 0, sizeof t);
    t.texture = texture;
    const float corners[3][2] = {{x0, y0}, {x1, y0}, {x0, y1}};
    for (int k = 0; k < 3; ++k) {
        t.xyuv[k][0] = corners[k][0], t.xyuv[k][1] = corners[k][1];
        // The bits of k give the texture corner: k = 0, 1, 2 become (0,0), (1,0), (0,1), matching
        // the order of the positions.
        t.xyuv[k][2] = static_cast<float>(k & 1), t.xyuv[k][3] = static_cast<float>(k >> 1);
        for (int c = 0; c < 4; ++c) t.rgba[k][c] = 255;
    }
    return t;
}

// Turns boxes into text so a failed comparison prints both lists. Order counts, and the casts drop
// fractions, so 9.0 and 9.9 look the same here. No boxes give an empty string.
std::string Show(const std::vector<DirtyBox>& boxes) {
    std::string s;
    for (const DirtyBox& b : boxes)
        s += "{" + std::to_string(static_cast<int>(b.x0)) + "," + std::to_string(static_cast<int>(b.y0)) +
             "," + std::to_string(static_cast<int>(b.x1)) + "," + std::to_string(static_cast<int>(b.y1)) +
             "} ";
    return s;
}

// A region is the triangle's box with one pixel of margin on each side: 10 to 20 becomes 9 to 21.
const DrawnTriangle A = Tri(10, 10, 20, 20);       // region {9,9,21,21}
const DrawnTriangle B = Tri(60, 100, 70, 110);     // region {59,99,71,111}
const DrawnTriangle C = Tri(80, 180, 90, 190);     // region {79,179,91,191}
const DrawnTriangle Pic = Tri(10, 10, 20, 20, 7);  // A's place, picture 7

// One call of Plan and its result. The expected boxes must be in the order the planner lists them,
// since they are compared as text.
struct PlanCase {
    const char* name;
    std::vector<DrawnTriangle> shown, now;
    std::vector<TextureId> repainted;
    std::vector<DirtyBox> scaledCopies;
    std::vector<DirtyBox> expected;
};

}  // namespace

TEST(DirtyRegionPlanner, MarksWhatChangedBetweenFramesClippedToTheWindow) {
    // Margins decide several of these. In the touching case the regions span x 9 to 21 and 20 to
    // 31, so they overlap and join as 9 to 31. In the corner case {-6,189,11,206} is cut to
    // {0,189,11,200}. The last case grows to 100 x 120, which is 12000 of 20000 pixels and so over
    // half.
    const std::vector<PlanCase> cases = {
        {"two empty frames", {}, {}, {}, {}, {}},
        {"the same frame", {A, B}, {A, B}, {}, {}, {}},
        {"moved: old and new place in one region", {A}, {Tri(12, 10, 22, 20)}, {}, {}, {{9, 9, 23, 21}}},
        {"added at the end", {A}, {A, B}, {}, {}, {{59, 99, 71, 111}}},
        {"removed", {A, B}, {A}, {}, {}, {{59, 99, 71, 111}}},
        {"inserted before what stays: only the new one", {A, C}, {A, B, C}, {}, {}, {{59, 99, 71, 111}}},
        {"replaced in the middle: old and new",
         {A, B, C},
         {A, Tri(60, 40, 70, 50), C},
         {},
         {},
         {{59, 99, 71, 111}, {59, 39, 71, 51}}},
        {"far apart changes stay apart", {}, {A, C}, {}, {}, {{9, 9, 21, 21}, {79, 179, 91, 191}}},
        {"touching changes merge", {}, {A, Tri(21, 10, 30, 20)}, {}, {}, {{9, 9, 31, 21}}},
        {"over the window's corner: clipped to it", {}, {Tri(-5, 190, 10, 205)}, {}, {}, {{0, 189, 11, 200}}},
        {"outside the window: nothing", {}, {Tri(150, 10, 160, 20)}, {}, {}, {}},
        {"a picture decoded again is drawn again where it stays",
         {Pic, B},
         {Pic, B},
         {7},
         {},
         {{9, 9, 21, 21}}},
        {"another picture decoded again: nothing", {Pic}, {Pic}, {8}, {}, {}},
        {"a scaled copy touched grows the region to hold it",
         {},
         {A},
         {},
         {{15, 15, 40, 40}},
         {{9, 9, 40, 40}}},
        {"a scaled copy grows it only to the window's edge",
         {},
         {Tri(90, 10, 95, 15)},
         {},
         {{92, 12, 130, 30}},
         {{89, 9, 100, 30}}},
        {"a scaled copy inside the region changes nothing",
         {},
         {A},
         {},
         {{12, 12, 18, 18}},
         {{9, 9, 21, 21}}},
        {"a scaled copy apart changes nothing", {}, {A}, {}, {{50, 50, 60, 60}}, {{9, 9, 21, 21}}},
        {"past half the window: the whole window", {}, {Tri(0, 0, 100, 150)}, {}, {}, {{0, 0, kW, kH}}},
        {"grown past half by a scaled copy: the whole window",
         {},
         {A},
         {},
         {{0, 0, 100, 120}},
         {{0, 0, kW, kH}}},
    };
    // One planner serves all the cases, so regions left over from an earlier call would show up as
    // a failure in a later one.
    DirtyRegionPlanner planner;
    for (const PlanCase& c : cases) {
        planner.Plan(c.shown, c.now, c.repainted, c.scaledCopies, kW, kH);
        EXPECT_EQ(Show(planner.Regions()), Show(c.expected)) << c.name;
    }
}

TEST(DirtyRegionPlanner, ManySeparateChangesAreJoinedIntoAFewRegionsThatHoldThemAll) {
    std::vector<DrawnTriangle> now;
    // With margins, triangle i covers x from 12i to 12i + 4, leaving 8 clear pixels before the
    // next, so none of the eight touch by themselves.
    for (int i = 0; i < 8; ++i)
        now.push_back(Tri(12.f * static_cast<float>(i) + 1, 10, 12.f * static_cast<float>(i) + 3, 12));
    DirtyRegionPlanner planner;
    planner.Plan({}, now, {}, {}, kW, kH);
    ASSERT_EQ(planner.Regions().size(), DirtyRegionPlanner::kMaxRegions);
    // Without this, a planner that gave up and redrew the whole window would pass the coverage
    // check below.
    EXPECT_FALSE(planner.Whole(kW, kH));
    for (const DrawnTriangle& t : now) {
        bool held = false;
        // Corner 0 holds the left and top, corner 1 the right edge and corner 2 the bottom. One
        // region must hold the entire box; two that share it don't count.
        for (const DirtyBox& r : planner.Regions())
            held = held || (r.x0 <= t.xyuv[0][0] && r.x1 >= t.xyuv[1][0] && r.y0 <= t.xyuv[0][1] &&
                            r.y1 >= t.xyuv[2][1]);
        EXPECT_TRUE(held) << "the triangle at x " << t.xyuv[0][0] << " is not redrawn";
    }
}

TEST(DirtyRegionPlanner, WholeTellsTheWholeWindowFromPartsOfIt) {
    DirtyRegionPlanner planner;
    planner.Plan({}, {Tri(0, 0, 100, 150)}, {}, {}, kW, kH);
    EXPECT_TRUE(planner.Whole(kW, kH));
    EXPECT_FALSE(planner.Whole(kW + 1, kH));  // a window grown since is not covered
    planner.Plan({}, {A}, {}, {}, kW, kH);
    EXPECT_FALSE(planner.Whole(kW, kH));
    // No regions at all means nothing to draw, which must not be mistaken for the whole window.
    planner.Plan({}, {}, {}, {}, kW, kH);
    EXPECT_FALSE(planner.Whole(kW, kH));
}

TEST(DirtyRegionPlanner, OnlyMotionUnderHalfAPixelOrAColourStepOrTwoIsACreep) {
    auto moved = [](float dx, float dy) {
        DrawnTriangle t = A;
        // The reference matters: c is a corner's four floats inside t, and only x and y shift, so
        // the texture coordinates stay equal.
        for (auto& c : t.xyuv) c[0] += dx, c[1] += dy;
        return t;
    };
    auto tinted = [](int step) {
        DrawnTriangle t = A;
        // Changes a single channel of a single corner, so one value past the limit is enough to
        // rule out a creep.
        t.rgba[1][2] = static_cast<unsigned char>(255 - step);
        return t;
    };
    DrawnTriangle otherUv = A, otherPicture = A, clippedNow = A;
    otherUv.xyuv[2][3] = 0.5f;
    otherPicture.texture = 3;
    clippedNow.clipped = 1;
    struct Case {
        const char* name;
        std::vector<DrawnTriangle> shown, now;
        bool creeps;
    };
    // Both limits are tested from each side: 0.3 pixels passes and 0.5 does not, two colour steps
    // pass and three do not. Identical lists are no creep either, as something has to differ.
    const std::vector<Case> cases = {
        {"nothing changed", {A, B}, {A, B}, false},
        {"moved a third of a pixel", {A, B}, {moved(0.3f, -0.3f), B}, true},
        {"moved half a pixel", {A, B}, {moved(0.5f, 0), B}, false},
        {"colour two steps apart", {A}, {tinted(2)}, true},
        {"colour three steps apart", {A}, {tinted(3)}, false},
        {"slight motion and a change elsewhere", {A, B}, {moved(0.2f, 0), C}, false},
        {"texture coordinates changed", {A}, {otherUv}, false},
        {"another picture", {A}, {otherPicture}, false},
        {"clipped now", {A}, {clippedNow}, false},
        {"one more triangle", {A}, {A, B}, false},
        {"two empty frames", {}, {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(DirtyRegionPlanner::OnlyCreeps(c.shown, c.now), c.creeps) << c.name;
}
