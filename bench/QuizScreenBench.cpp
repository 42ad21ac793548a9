// Quiz screen frame cost: a headless frame of the shipped quiz layout during play (clock
// running, hero idling, four flag answers on screen), as the player sees most of the time.
#include <benchmark/benchmark.h>

#include "GameComponents.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/Random.h"
#include "engine/ui/Layout.h"
#include "quiz/ViewQuizMain.h"
#include "state/Vars.h"

using namespace engine;

namespace {

void BM_QuizScreenFrameDuringPlay(benchmark::State& state) {
    Random::Seed(7);
    HeadlessBackend backend;
    Engine eng(backend, {MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR});
    Vars::Reload();
    RegisterGameComponents();
    Layouts::Load("quiz/ViewQuizMain", &eng.Canvas());
    auto step = [&] {
        backend.Advance(HeadlessBackend::kFrameSeconds);
        eng.Frame();
    };
    for (int i = 0; i < 30; ++i) step();
    ViewQuizMain* quiz = ViewQuizMain::Instance();
    quiz->SetCustomLevelType(LevelType::Title_Logo, std::nullopt);
    quiz->SetLevelId(3);
    quiz->Show();
    for (int i = 0; i < 180; ++i) step();  // past the intro: the clock runs
    for (auto _ : state) {
        step();
        // A fresh question before the clock runs out, so every frame stays a frame of play.
        if (quiz->LevelTime() < 2) quiz->RestoreTime(15);
    }
}
BENCHMARK(BM_QuizScreenFrameDuringPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
