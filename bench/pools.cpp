// Spawn pools: recycling a warmed 12-object template, beside the engine's own instantiate + destroy
// of the same template.
#include <benchmark/benchmark.h>

#include "pools/game_object_extension.h"
#include "pools/pool_manager.h"
#include "twelve_objects.h"

namespace {
BENCHMARK(BM_InstantiateDestroy12)->Unit(benchmark::kMicrosecond);

void BM_PoolSpawnDespawn12(benchmark::State& state) {
    Engine::Get().Reset();
    auto t = Template::FromJson(TwelveObjects(), "bench");
    SceneObject::Create("Pools")->AddComponent<PoolManager>();
    // Warm: one idle instance whose components have started, as in a running game.
    SceneObject* warm = GameObjectExtension::Spawn(t, {});
    Engine::Get().Frame(0.02f);
    GameObjectExtension::Despawn(warm);
    for (auto _ : state) {
        SceneObject* o = GameObjectExtension::Spawn(t, {1, 2, 0});
        GameObjectExtension::Despawn(o);
    }
    if (PoolManager::Instance()->FindPool(t.get())->Count() != 1) state.SkipWithError("the pool grew");
    state.SetLabel("12 objects per instance, one spawn + despawn pair per iteration");
    Engine::Get().Reset();
}
BENCHMARK(BM_PoolSpawnDespawn12)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
