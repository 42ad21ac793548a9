// Language service costs: one text lookup (a hash lookup plus the copy of the text) and a
// language switch that refreshes every localized text of a full screen set.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "services/Localization.h"
#include "services/LocalizedText.h"
#include "state/Vars.h"

namespace {

struct Game {
    engine::HeadlessBackend backend;
    engine::SystemDeviceClock clock;
    engine::PreferenceStore prefs;
    std::unique_ptr<engine::Engine> engine;
    Game() {
        engine::DeviceClock::SetCurrent(&clock);
        engine = std::make_unique<engine::Engine>(
            backend, std::vector<std::filesystem::path>{MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR},
            &prefs);
        RegisterGameComponents();
        Vars::Reload();
        Localization::Reset();
        Localization::ChangeLanguage(std::string("English"));
    }
    ~Game() {
        Localization::Reset();
        engine.reset();
        engine::DeviceClock::SetCurrent(nullptr);
    }
};

void BM_LocalizeAsKey(benchmark::State& state) {
    Game g;
    const std::string key = "Parts of the world";  // longer than the short-string buffer
    for (auto _ : state) benchmark::DoNotOptimize(Localization::LocalizeAsKey(key));
}
BENCHMARK(BM_LocalizeAsKey);

// A short text fits the string's own buffer: the lookup without an allocation.
void BM_LocalizeAsKeyShort(benchmark::State& state) {
    Game g;
    const std::string key = "YES";
    for (auto _ : state) benchmark::DoNotOptimize(Localization::LocalizeAsKey(key));
}
BENCHMARK(BM_LocalizeAsKeyShort);

// `range(0)` localized texts on screen, each looked up again after the switch.
void BM_LanguageSwitch(benchmark::State& state) {
    Game g;
    Localization::ChangeLanguage(
        std::string("Russian"));  // both files loaded once, as after the first switch
    const char* keys[] = {"Names",   "Country", "Continent", "YES",   "NO",
                          "LEVEL *", "Get",     "Energy",    "Coins", "Close"};
    auto* root = g.engine->Canvas().CreateChild("Texts");
    for (int i = 0; i < state.range(0); ++i) {
        auto* o = root->CreateChild("T");
        o->AddComponent<engine::Text>();
        o->AddComponent<LocalizedText>()->SetKey(keys[i % 10]);
    }
    bool ru = false;
    for (auto _ : state) {
        Localization::ChangeLanguage(std::string(ru ? "Russian" : "English"));
        ru = !ru;
    }
}
BENCHMARK(BM_LanguageSwitch)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The first switch to a language reads and indexes its file.
void BM_FirstSwitchLoadsTheFile(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        state.PauseTiming();
        Localization::Reset();
        Localization::ChangeLanguage(std::string("English"));
        state.ResumeTiming();
        Localization::ChangeLanguage(std::string("Russian"));
    }
}
BENCHMARK(BM_FirstSwitchLoadsTheFile)->Unit(benchmark::kMicrosecond);

}  // namespace
