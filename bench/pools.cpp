// Spawn pools: recycling a warmed template beside the engine's own instantiate + destroy of the
// same template, for the 12-object template and for real templates with bodies and colliders; and
// many spawns and despawns inside one physics step.
#include <benchmark/benchmark.h>

#include <vector>

#include "pools/game_object_extension.h"
#include "pools/pool_manager.h"
#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/physics/physics.h"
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

constexpr float kStep = 0.02f;

std::shared_ptr<Template> Real(const char* path) {
    Engine::Get().Reset();
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    Physics::LoadCollisionMatrix(ProjectSettings::Load().raw);
    SceneObject::Create("Pools")->AddComponent<PoolManager>();
    return Template::Load(path);
}

// Bodies and colliders enter the physics world as the instance is made and leave as it goes; a
// step now and then (outside the clock) lets the world settle as a running game's steps would.
void BM_RealInstantiateDestroy(benchmark::State& state, const char* path) {
    auto t = Real(path);
    int n = 0;
    for (auto _ : state) {
        SceneObject* o = t->Instantiate({1, 2, 0}, 0);
        DestroyImmediate(o);
        if (++n % 64 == 0) {
            state.PauseTiming();
            Physics::Simulate(kStep);
            state.ResumeTiming();
        }
    }
    state.SetLabel(path);
    Engine::Get().Reset();
}

void BM_RealPoolSpawnDespawn(benchmark::State& state, const char* path) {
    auto t = Real(path);
    SceneObject* warm = GameObjectExtension::Spawn(t, {});
    Engine::Get().Frame(kStep);
    GameObjectExtension::Despawn(warm);
    int n = 0;
    for (auto _ : state) {
        SceneObject* o = GameObjectExtension::Spawn(t, {1, 2, 0});
        GameObjectExtension::Despawn(o);
        if (++n % 64 == 0) {
            state.PauseTiming();
            Physics::Simulate(kStep);
            state.ResumeTiming();
        }
    }
    if (PoolManager::Instance()->FindPool(t.get())->Count() != 1) state.SkipWithError("the pool grew");
    state.SetLabel(path);
    Engine::Get().Reset();
}

#define REAL_TEMPLATES(bm)                                                                       \
    BENCHMARK_CAPTURE(bm, TNT, "World/TNT")->Unit(benchmark::kMicrosecond);                      \
    BENCHMARK_CAPTURE(bm, Block, "World/Blocks/BlockDirt")->Unit(benchmark::kMicrosecond);       \
    BENCHMARK_CAPTURE(bm, HousePiece, "World/Houses/PieceBrick")->Unit(benchmark::kMicrosecond); \
    BENCHMARK_CAPTURE(bm, Effect, "Effects/Explosion")->Unit(benchmark::kMicrosecond)
REAL_TEMPLATES(BM_RealInstantiateDestroy);
REAL_TEMPLATES(BM_RealPoolSpawnDespawn);

// N TNT spawned from a warm pool, all taken back, then one step: the time per pair should not
// grow with N.
void BM_BulkPairsInOneStep(benchmark::State& state) {
    auto t = Real("World/TNT");
    const int n = int(state.range(0));
    std::vector<SceneObject*> spawned;
    for (int i = 0; i < n; i++) spawned.push_back(GameObjectExtension::Spawn(t, {float(i % 40), float(i / 40), 0}));
    Engine::Get().Frame(kStep);
    for (SceneObject* o : spawned) GameObjectExtension::Despawn(o);
    Physics::Simulate(kStep);
    for (auto _ : state) {
        spawned.clear();
        for (int i = 0; i < n; i++) spawned.push_back(GameObjectExtension::Spawn(t, {float(i % 40), float(i / 40), 0}));
        for (SceneObject* o : spawned) GameObjectExtension::Despawn(o);
        state.PauseTiming();
        Physics::Simulate(kStep);
        state.ResumeTiming();
    }
    // Seconds per spawn + despawn pair (printed with its unit prefix, "u" for microseconds).
    state.counters["per_pair"] =
        benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("TNT from a warm pool, every pair inside one physics step");
    Engine::Get().Reset();
}
BENCHMARK(BM_BulkPairsInOneStep)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
