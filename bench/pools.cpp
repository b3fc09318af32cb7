// Spawn pools: recycling a warmed template beside the engine's own instantiate + destroy of the
// same template, for the 12-object template and for real templates with bodies and colliders; and
// many spawns and despawns inside one physics step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "pools/game_object_extension.h"
#include "pools/pool_manager.h"
#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/physics/physics.h"
#include "twelve_objects.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;
// Pairs of one kind between two steps of the physics world (taken outside the clock), as a
// running game's steps would let the world settle.
constexpr int kBatch = 64;

double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The pooled spawn + despawn of a template and its instantiate + destroy, in alternating batches
// within each iteration (which goes first alternates too), so both figures meet the same machine
// and their ratio is a figure of one run. The time shown is one batch of each. Each spawn goes to
// the same place, or with `moving` to one of two places in turn (both ways), so a pooled thing
// never comes back where it was taken back.
template <typename Made>
void PooledBesideMade(benchmark::State& state, const std::shared_ptr<Template>& t, Made made, bool stepPhysics,
                      bool moving = false) {
    auto at = [&](int i) { return Vector3{moving && i % 2 ? 5.0f : 1.0f, 2, 0}; };
    // Warm: one idle instance whose components have started, as in a running game.
    SceneObject* warm = GameObjectExtension::Spawn(t, {});
    Engine::Get().Frame(kStep);
    GameObjectExtension::Despawn(warm);
    auto settle = [&] {
        if (stepPhysics) Physics::Simulate(kStep);
    };
    auto pooledBatch = [&] {
        Clock::time_point t0 = Clock::now();
        for (int i = 0; i < kBatch; i++) {
            SceneObject* o = GameObjectExtension::Spawn(t, at(i));
            GameObjectExtension::Despawn(o);
        }
        double s = Seconds(t0);
        settle();
        return s;
    };
    auto madeBatch = [&] {
        Clock::time_point t0 = Clock::now();
        for (int i = 0; i < kBatch; i++) made(at(i));
        double s = Seconds(t0);
        settle();
        return s;
    };
    double pooled = 0, instantiated = 0;
    bool pooledFirst = true;
    for (auto _ : state) {
        double p = 0, m = 0;
        if (pooledFirst) {
            p = pooledBatch();
            m = madeBatch();
        } else {
            m = madeBatch();
            p = pooledBatch();
        }
        pooledFirst = !pooledFirst;
        pooled += p;
        instantiated += m;
        state.SetIterationTime(p + m);
    }
    if (PoolManager::Instance()->FindPool(t.get())->Count() != 1) state.SkipWithError("the pool grew");
    const double pairs = double(state.iterations()) * kBatch;
    state.counters["pooled_us"] = pooled / pairs * 1e6;
    state.counters["instantiate_us"] = instantiated / pairs * 1e6;
    state.counters["ratio"] = pooled > 0 ? instantiated / pooled : 0;
}

// The argument: how many other templates have pools, as in a running game's manager.
void BM_Pool12(benchmark::State& state) {
    Engine::Get().Reset();
    auto t = Template::FromJson(TwelveObjects(), "bench");
    SceneObject::Create("Pools")->AddComponent<PoolManager>();
    std::vector<std::shared_ptr<Template>> others;
    for (int i = 0; i < state.range(0); i++) {
        others.push_back(Template::FromJson({{"name", "Other" + std::to_string(i)}}, "bench"));
        GameObjectExtension::Despawn(GameObjectExtension::Spawn(others.back(), {}));
    }
    PooledBesideMade(
        state, t,
        [&](Vector3) {
            SceneObject* o = t->Instantiate();
            DestroyImmediate(o);
        },
        false);
    state.SetLabel("12 objects per instance; ratio = instantiate + destroy / pooled spawn + despawn");
    Engine::Get().Reset();
}
BENCHMARK(BM_Pool12)->Arg(0)->Arg(40)->UseManualTime()->Unit(benchmark::kMicrosecond);

std::shared_ptr<Template> Real(const char* path) {
    Engine::Get().Reset();
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    Physics::LoadCollisionMatrix(ProjectSettings::Load().raw);
    SceneObject::Create("Pools")->AddComponent<PoolManager>();
    return Template::Load(path);
}

// Bodies and colliders enter the physics world as an instance is made or spawned and leave as it
// is destroyed or despawned.
void BM_PoolReal(benchmark::State& state, const char* path, bool moving = false) {
    auto t = Real(path);
    PooledBesideMade(
        state, t,
        [&](Vector3 at) {
            SceneObject* o = t->Instantiate(at, 0);
            DestroyImmediate(o);
        },
        true, moving);
    state.SetLabel(moving ? std::string(path) + ", two places in turn" : path);
    Engine::Get().Reset();
}
BENCHMARK_CAPTURE(BM_PoolReal, TNT, "World/TNT")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PoolReal, Block, "World/Blocks/BlockDirt")->UseManualTime()->Unit(benchmark::kMicrosecond);
// A map's block comes back in another cell.
BENCHMARK_CAPTURE(BM_PoolReal, BlockMoving, "World/Blocks/BlockDirt", true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PoolReal, HousePiece, "World/Houses/PieceBrick")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PoolReal, Effect, "Effects/Explosion")->UseManualTime()->Unit(benchmark::kMicrosecond);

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
