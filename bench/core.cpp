// Engine core costs: template instantiation and the per-frame hook loop.
#include <benchmark/benchmark.h>

#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "twelve_objects.h"

namespace {
// The template is parsed once before the loop, so an iteration covers only building an instance
// and destroying it. Destroying it at once keeps instances from piling up between iterations.
void BM_InstantiateDestroy12(benchmark::State& state) {
    Engine::Get().Reset();
    auto t = Template::FromJson(TwelveObjects(), "bench");
    for (auto _ : state) {
        SceneObject* o = t->Instantiate();
        DestroyImmediate(o);
    }
    state.SetLabel("12 objects per instance");
    Engine::Get().Reset();
}
BENCHMARK(BM_InstantiateDestroy12)->Unit(benchmark::kMicrosecond);

void BM_Frame10kUpdates(benchmark::State& state) {
    Engine::Get().Reset();
    Engine::Get().SetDeterministic(true, 1.0f / 60.0f, 1);
    const int n = int(state.range(0));
    for (int i = 0; i < n / 10; i++) {
        SceneObject* o = SceneObject::Create("O");
        for (int k = 0; k < 10; k++) o->AddComponent<Spinner>();
    }
    // One frame runs untimed, so work done only on a component's first frame stays out of the
    // figure.
    Engine::Get().Frame(0);
    for (auto _ : state) Engine::Get().Frame(0);
    // Inverting the rate gives seconds per component, time / (iterations * n): a 1 ms frame over
    // 10000 components yields 1e-7, that is 100 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Get().Reset();
}
BENCHMARK(BM_Frame10kUpdates)->Arg(10000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
