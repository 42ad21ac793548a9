// What the drawing backends pay each frame besides drawing: planning the regions of a partial
// redraw (the desktop's software renderer) and finding the frame's text lines in their cache.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/common/DirtyRegionPlanner.h"
#include "engine/backend/common/TextLineCache.h"

using namespace engine;

namespace {

DrawnTriangle Tri(float x, float y, float size) {
    DrawnTriangle t;
    std::memset(&t, 0, sizeof t);
    const float corners[3][2] = {{x, y}, {x + size, y}, {x, y + size}};
    for (int k = 0; k < 3; ++k) {
        t.xyuv[k][0] = corners[k][0], t.xyuv[k][1] = corners[k][1];
        for (int c = 0; c < 4; ++c) t.rgba[k][c] = 255;
    }
    return t;
}

// A frame of N triangles over a 540 x 960 window in which one small marker moved (a clock
// digit, the hero's hand): the usual frame of a quiz screen waiting for an answer.
void BM_DirtyRegionPlanOneSmallMotion(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<DrawnTriangle> shown, now;
    for (int i = 0; i < n; ++i)
        shown.push_back(Tri(static_cast<float>(i % 54) * 10, static_cast<float>(i / 54 % 96) * 10, 8));
    now = shown;
    now[static_cast<std::size_t>(n / 2)] = Tri(300, 500, 12);
    DirtyRegionPlanner planner;
    for (auto _ : state) {
        planner.Plan(shown, now, {}, {}, 540, 960);
        benchmark::DoNotOptimize(planner.Regions().data());
    }
    state.counters["regions"] = static_cast<double>(planner.Regions().size());
}
BENCHMARK(BM_DirtyRegionPlanOneSmallMotion)->Arg(1000)->Arg(4000);

// The lines of a busy screen, all found again as every frame finds them.
void BM_TextLineCacheFindAll(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TextLineCache cache;
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i) texts.push_back("Country name " + std::to_string(i));
    for (int i = 0; i < n; ++i) {
        cache.Find(1, false, 48, texts[static_cast<std::size_t>(i)], 0);
        cache.Keep(static_cast<TextureId>(i + 1), 200, 60, 0);
    }
    unsigned long long frame = 1;
    for (auto _ : state) {
        for (const std::string& t : texts) benchmark::DoNotOptimize(cache.Find(1, false, 48, t, frame));
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TextLineCacheFindAll)->Arg(60);

}  // namespace
