// Opening the progress screen with its world map, as the desktop draws it: the map and the
// continent highlights (every country drawing) are decoded and uploaded through the SDL
// backend's software renderer, offscreen. Reports the resident memory the opening adds
// (rss_added_MiB, from /proc/self/statm), the decoded picture pixels it adds (pictures_added_MiB)
// and the time from Show to the first drawn frame.
// The catalogue (with its flags) and the fonts are loaded before, as the menu has them.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "GameComponents.h"
#include "content/Geography.h"
#include "content/Levels.h"
#include "engine/Engine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/ui/Layout.h"
#include "progress/ViewProgress.h"
#include "services/Localization.h"
#include "state/Vars.h"

using namespace engine;

namespace {

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_OpenProgressScreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlBackend::Options options;
    options.width = 1080;
    options.height = 1920;
    options.software = true;
    options.hidden = true;
    options.audio = false;
    options.fixedStepSeconds = 1.0 / 60.0;
    for (auto _ : state) {
        SdlBackend backend(options);
        if (!backend.Ok()) {
            state.SkipWithError(("no offscreen window: " + backend.Error()).c_str());
            return;
        }
        Engine eng(backend, {MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR});
        Vars::Reload();
        RegisterGameComponents();
        Layouts::Load("dev/progress", &eng.Canvas());
        Geography::Instance();
        Levels::Instance();
        Localization::LocalizeAsKey("Progress");
        for (int i = 0; i < 3; ++i) eng.Frame();
        ViewProgress* view = ViewProgress::Instance();
        if (!view) {
            state.SkipWithError("the progress screen did not load");
            return;
        }
        const double before = ResidentMiB();
        const double picturesBefore = static_cast<double>(backend.PictureBytes());
        const auto start = std::chrono::steady_clock::now();
        view->Show();
        eng.Frame();  // the first frame with the map drawn
        const auto took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        state.counters["rss_added_MiB"] = ResidentMiB() - before;
        state.counters["drawings"] = view->DrawingCount();
        // Decoded picture pixels the opening added (the backend's own count, apart from RSS).
        state.counters["pictures_added_MiB"] =
            (static_cast<double>(backend.PictureBytes()) - picturesBefore) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_OpenProgressScreen)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
