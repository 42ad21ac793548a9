// What the desktop really pays, through the SDL backend with the software renderer on the
// offscreen driver (the renderer chosen where there is no GPU): decoding and uploading a
// picture at the size it is drawn, a frame of the quiz screen during play, a frame of the
// first-time menu (the hero animating), the whole game's start screen from nothing, and a
// level's first frame after Play: one case for each of the desktop's cost goals.
#if MAPPORA_BENCH_SDL
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "GameComponents.h"
#include "engine/Engine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/input/Automation.h"
#include "engine/platform/Random.h"
#include "engine/ui/Layout.h"
#include "quiz/ViewQuizMain.h"
#include "state/Vars.h"

using namespace engine;

namespace {

// The desktop window's size; fixed steps so every frame that changes is drawn.
std::unique_ptr<SdlBackend> Window(int width = 540, int height = 960) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlBackend::Options o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.audio = false;
    o.fixedStepSeconds = 1.0 / 60.0;
    auto b = std::make_unique<SdlBackend>(o);
    if (!b->Ok()) return nullptr;
    return b;
}

// A flag (720 x 480 file) decoded, reduced, uploaded and drawn at arg window pixels wide.
void BM_PictureDecodeAndUpload(benchmark::State& state) {
    auto b = Window(1080, 1920);  // canvas pixels are window pixels
    if (!b) return state.SkipWithError("no SDL window");
    int w = 0, h = 0;
    const TextureId flag =
        b->LoadTexture(std::filesystem::path(MAPPORA_BUILD_DATA_DIR) / "flags/FR.png", w, h);
    if (!flag) return state.SkipWithError("no flag picture");
    const float width = static_cast<float>(state.range(0)),
                height = width * static_cast<float>(h) / static_cast<float>(w);
    DrawList list;
    const Vector2 corners[4] = {{0, height}, {width, height}, {width, 0}, {0, 0}};
    const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.AddQuad(flag, corners, uvs, Color::White(), nullptr);
    for (auto _ : state) {
        b->DropPictures();
        b->Present(list);
    }
    state.counters["bytes"] = static_cast<double>(b->PictureBytes());
}
BENCHMARK(BM_PictureDecodeAndUpload)
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Arg(720)
    ->Unit(benchmark::kMillisecond);

// A frame of the quiz screen during play (clock running, hero idling, four flag answers).
void BM_QuizScreenFrameSoftwareRenderer(benchmark::State& state) {
    Random::Seed(7);
    auto backend = Window();
    if (!backend) return state.SkipWithError("no SDL window");
    Engine eng(*backend, {MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR});
    Vars::Reload();
    RegisterGameComponents();
    Layouts::Load("quiz/ViewQuizMain", &eng.Canvas());
    for (int i = 0; i < 30; ++i) eng.Frame();
    ViewQuizMain* quiz = ViewQuizMain::Instance();
    quiz->SetCustomLevelType(LevelType::Title_Logo, std::nullopt);
    quiz->SetLevelId(3);
    quiz->Show();
    for (int i = 0; i < 180; ++i) eng.Frame();  // past the intro: the clock runs
    long drawn = 0;
    const long before = eng.PresentedFrames();
    for (auto _ : state) {
        eng.Frame();
        drawn += backend->LastDrawnArea();
        if (quiz->LevelTime() < 2) quiz->RestoreTime(15);
    }
    const long presented = eng.PresentedFrames() - before;
    state.counters["drawn_px_per_frame"] =
        static_cast<double>(drawn) / static_cast<double>(state.iterations());
    state.counters["presented"] = static_cast<double>(presented) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_QuizScreenFrameSoftwareRenderer)->Unit(benchmark::kMicrosecond);

// The whole game from a new save, loaded and run until its first-time menu shows Play.
// Returns the frames it took, 0 when the menu never came.
constexpr const char* kPlay = "Game/ViewMenuTutorial/Screen/Main/Play";
int OpenToMenu(Engine& eng, Automation& automation) {
    // A new player past the privacy notice and the age gate (as the desktop figures start),
    // whatever the benchmarks before this one left in the in-memory store.
    Vars::Reload();
    Vars::PPAccepted.SetValue(true);
    Vars::AgePlayer.SetValue(30);
    Vars::Title_Logo.SetValue(1);
    RegisterGameComponents();
    Layouts::Load("scenes/main", &eng.Canvas());
    for (int frames = 1; frames <= 600; ++frames) {
        eng.Frame();
        if (automation.ActiveAt(kPlay)) return frames;
    }
    return 0;
}

// From no window to the start screen drawn: window, engine, scene, the opening's frames and
// the menu's first frame.
void BM_StartScreenFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Random::Seed(11);
        auto backend = Window();
        if (!backend) return state.SkipWithError("no SDL window");
        Engine eng(*backend, {MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR});
        Automation automation(eng, [&](InputEvent e) { backend->Inject(std::move(e)); });
        const int frames = OpenToMenu(eng, automation);
        state.PauseTiming();
        if (!frames) return state.SkipWithError("the menu never showed");  // timing stays paused
        state.counters["frames"] = frames;
        state.counters["picture_bytes"] = static_cast<double>(backend->PictureBytes());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartScreenFirstFrame)->Unit(benchmark::kMillisecond);

// A frame of a new player's first-time menu, where the hero animates by itself: the pixels
// redrawn and the frames that draw anything.
void BM_FirstTimeMenuFrame(benchmark::State& state) {
    Random::Seed(11);
    auto backend = Window();
    if (!backend) return state.SkipWithError("no SDL window");
    Engine eng(*backend, {MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR});
    Automation automation(eng, [&](InputEvent e) { backend->Inject(std::move(e)); });
    if (!OpenToMenu(eng, automation)) return state.SkipWithError("the menu never showed");
    for (int i = 0; i < 120; ++i) eng.Frame();  // the menu's opening is over
    long drawn = 0;
    const long before = eng.PresentedFrames();
    for (auto _ : state) {
        const long presented = eng.PresentedFrames();
        eng.Frame();
        if (eng.PresentedFrames() != presented) drawn += backend->LastDrawnArea();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["drawn_px_per_frame"] = static_cast<double>(drawn) / n;
    state.counters["presented"] = static_cast<double>(eng.PresentedFrames() - before) / n;
}
BENCHMARK(BM_FirstTimeMenuFrame)->Unit(benchmark::kMicrosecond);

// Play pressed on the start screen: the press, the release (the level is built) and the
// level's first frame on screen.
void BM_LevelFirstFrameAfterPlay(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Random::Seed(11);
        auto backend = Window();
        if (!backend) return state.SkipWithError("no SDL window");
        {
            Engine eng(*backend, {MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR});
            Automation automation(eng, [&](InputEvent e) { backend->Inject(std::move(e)); });
            if (!OpenToMenu(eng, automation)) return state.SkipWithError("the menu never showed");
            for (int i = 0; i < 60; ++i) eng.Frame();  // the menu settled
            state.ResumeTiming();
            if (!automation.Tap(kPlay, [&] { eng.Frame(); })) {
                state.PauseTiming();
                return state.SkipWithError("no Play button");
            }
            eng.Frame();
            state.PauseTiming();
            state.counters["picture_bytes"] = static_cast<double>(backend->PictureBytes());
        }
        backend.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelFirstFrameAfterPlay)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
