// Saved-state costs: one assignment, the registry's start-up load, and cipher throughput.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/PreferenceStore.h"
#include "state/AES.h"
#include "state/Vars.h"

namespace {

struct InMemoryStore {
    engine::PreferenceStore store;
    InMemoryStore() { engine::PreferenceStore::SetCurrent(&store); }
    ~InMemoryStore() { engine::PreferenceStore::SetCurrent(nullptr); }
};

// Two encryptions (key and value), the store write and the scrambled cache write.
void BM_Assignment(benchmark::State& state) {
    InMemoryStore s;
    Vars::Reload();
    int value = 0;
    for (auto _ : state) Vars::Coins.SetValue(++value);
}
BENCHMARK(BM_Assignment);

void BM_AssignmentLongString(benchmark::State& state) {
    InMemoryStore s;
    Vars::Reload();
    const std::string countries = R"(["France","Germany","Peru","Chile","Japan","Kenya","Norway","Brazil"])";
    for (auto _ : state) Vars::KnownCountries.SetValue(countries);
}
BENCHMARK(BM_AssignmentLongString);

// Start-up: every variable of the registry loaded from a store that already holds it.
void BM_StartupLoadAllVars(benchmark::State& state) {
    InMemoryStore s;
    Vars::Reload();  // first run: seeds the store
    Vars::KnownCountries.SetValue(std::string(2000, 'x'));
    for (auto _ : state) Vars::Reload();
    state.counters["vars"] = static_cast<double>(Vars::Table().size());
}
BENCHMARK(BM_StartupLoadAllVars)->Unit(benchmark::kMicrosecond);

void BM_Encrypt(benchmark::State& state) {
    const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
    for (auto _ : state) benchmark::DoNotOptimize(AES::Encrypt(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Encrypt)->Arg(5)->Arg(32)->Arg(1024)->Arg(64 * 1024);

void BM_Decrypt(benchmark::State& state) {
    const std::string cipher = AES::Encrypt(std::string(static_cast<std::size_t>(state.range(0)), 'a'));
    for (auto _ : state) benchmark::DoNotOptimize(AES::Decrypt(cipher));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Decrypt)->Arg(5)->Arg(32)->Arg(1024)->Arg(64 * 1024);

}  // namespace
