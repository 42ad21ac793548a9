// Engine frame cost: a headless frame of a busy scene.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class Spinner : public ComponentT<Spinner> {
public:
    static constexpr const char* kTypeName = "Spinner";
    int ticks = 0;
    Routine Loop() {
        for (;;) {
            ++ticks;
            co_await WaitFrame();
        }
    }
};

// 500 objects (images and texts in nested panels), 50 looping tweens, 20 routines.
void BM_HeadlessFrameBusyScene(benchmark::State& state) {
    HeadlessBackend backend;
    Engine eng(backend, {MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR});
    int made = 0, tweens = 0;
    for (int p = 0; p < 25; ++p) {
        GameObject* panel = eng.Canvas().CreateChild("Panel" + std::to_string(p));
        panel->rect.anchoredPosition = {static_cast<float>(p * 10), static_cast<float>(p * 20)};
        panel->AddComponent<Image>();
        ++made;
        for (int i = 0; i < 19 && made < 500; ++i, ++made) {
            GameObject* o = panel->CreateChild("Item" + std::to_string(i));
            o->rect.anchoredPosition = {static_cast<float>(i * 30), 0};
            if (i % 2) o->AddComponent<Text>()->text = "Item " + std::to_string(i);
            else o->AddComponent<Image>();
            if (i % 9 == 0 && tweens < 50) {
                Tweens::Move(*o, {200, 100}, 1.5f).SetLoops(-1, LoopType::Yoyo);
                ++tweens;
            }
            if (made % 25 == 1) {
                auto* s = o->AddComponent<Spinner>();
                s->StartCoroutine(s->Loop());
            }
        }
    }
    for (auto _ : state) {
        backend.Advance(1.0 / 60);
        eng.Frame();
    }
    state.counters["tweens"] = eng.GetTweens().Count();
    state.counters["routines"] = eng.Routines().Count();
}
BENCHMARK(BM_HeadlessFrameBusyScene)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
