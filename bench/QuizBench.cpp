// Question generation on the shipped content: one level's questions (GenerateQuestionCustom)
// per mode, and composing one question's answers. A level starts with these, so they must
// stay far below a frame.
#include <benchmark/benchmark.h>

#include "content/Geography.h"
#include "content/Groups.h"
#include "content/Levels.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "quiz/QuestionGenerator.h"
#include "state/Vars.h"

namespace {

struct Content {
    engine::HeadlessBackend backend;
    engine::PreferenceStore prefs;
    engine::Engine eng{backend, {MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR}, &prefs};
    Content() {
        Vars::Reload();
        // Load the assets before timing starts.
        Geography::Instance()->ActiveCountries();
        Levels::Instance();
        Groups::Instance();
    }
};

// range(0): the mode; range(1): the level counter (7 ordinary, 10 review).
void BM_GenerateLevel(benchmark::State& state) {
    Content content;
    const auto mode = static_cast<LevelType>(state.range(0));
    QuestionGenerator gen;
    gen.levelType = mode;
    gen.buttonCount = mode == LevelType::Birth_2Correct ? 2 : 4;
    // The counter is read from Vars by the generator.
    switch (mode) {
        case LevelType::Title_Logo:
            Vars::Title_Logo.SetValue(static_cast<int>(state.range(1)));
            break;
        case LevelType::Category_Title:
            Vars::Category_Title.SetValue(static_cast<int>(state.range(1)));
            break;
        case LevelType::Logo_Country:
            Vars::Logo_Country.SetValue(static_cast<int>(state.range(1)));
            break;
        case LevelType::Logo_Title:
            Vars::Logo_Title.SetValue(static_cast<int>(state.range(1)));
            break;
        case LevelType::Birth_2Correct:
            Vars::Birth_2Correct.SetValue(static_cast<int>(state.range(1)));
            break;
        case LevelType::Logo_Letters:
            Vars::Logo_Letters.SetValue(static_cast<int>(state.range(1)));
            break;
    }
    for (auto _ : state) {
        gen.GenerateQuestionCustom();
        benchmark::DoNotOptimize(gen.questions.data());
    }
    state.counters["questions"] = gen.totalQuestions;
}
BENCHMARK(BM_GenerateLevel)
    ->ArgNames({"mode", "level"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {7, 10}})
    ->Unit(benchmark::kMicrosecond);

// One question's answers, as composed before it is shown.
void BM_CreateAnswears(benchmark::State& state) {
    Content content;
    QuestionGenerator gen;
    gen.levelType = static_cast<LevelType>(state.range(0));
    gen.GenerateQuestionCustom();
    for (auto _ : state) {
        gen.CreateNextQuestion();
        benchmark::DoNotOptimize(gen.CreateAnswears().buttons.data());
    }
}
BENCHMARK(BM_CreateAnswears)->ArgName("mode")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
