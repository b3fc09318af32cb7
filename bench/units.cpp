// Units on the full generated map of the map test scene: 200 standing units, a frame of update and
// physics, stepped in turn with the raw Box2D reference scene at U = 200 (ragdoll_reference.h) so
// both meet the same machine; 200 unit spawns from their templates and from warm pools; 200
// deaths in one frame. Frames are 0.02 s, one physics step each, as the reference steps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "pools/pool_manager.h"
#include "ragdoll_reference.h"
#include "unit_scene.h"
#include "registry/battle_manager.h"
#include "units/body_parts.h"
#include "units/unit.h"

namespace {
using namespace ragdoll_reference;
using namespace unit_scene;
constexpr int kUnits = 200;

// Bodies of the units awake at the end: a standing unit's balance keeps its parts moving.
int Awake(const std::vector<Ref<Unit>>& units) {
    int n = 0;
    for (const Ref<Unit>& u : units)
        if (u)
            for (RigidBody* rb : u->gameObject()->GetComponentsInChildren<RigidBody>()) n += rb->IsAwake();
    return n;
}

int Standing(const std::vector<Ref<Unit>>& units) {
    int n = 0;
    for (const Ref<Unit>& u : units)
        if (u && !u->isDeath && u->rgMainMovement && std::fabs(std::remainder(u->rgMainMovement->rotation(), 360.0f)) < 30)
            n++;
    return n;
}

struct Row {
    double unitsMedian = 0, unitsP95 = 0, rawMedian = 0, rawP95 = 0, stepRatio = 0;
    int standing = 0, alive = 0, awake = 0;
} g_standing;

void BM_TwoHundredUnitsStandingOnTheMap(benchmark::State& state) {
    for (auto _ : state) {
        Fresh();
        std::vector<Ref<Unit>> units = SpawnRow(kUnits);
        RawScene raw(kUnits);
        std::vector<double> unitMs, rawMs, ratios;
        for (int i = 0; i < kWarmUp + 600; i++) {
            bool unitsFirst = i % 2;
            double u = 0, r = 0;
            auto t0 = std::chrono::steady_clock::now();
            if (unitsFirst) Engine::Get().Frame(kDt), u = Ms(t0);
            t0 = std::chrono::steady_clock::now();
            raw.Step(i);
            r = Ms(t0);
            t0 = std::chrono::steady_clock::now();
            if (!unitsFirst) Engine::Get().Frame(kDt), u = Ms(t0);
            if (i < kWarmUp) continue;
            unitMs.push_back(u);
            rawMs.push_back(r);
            ratios.push_back(u / r);
        }
        g_standing = {Percentile(unitMs, 0.5), Percentile(unitMs, 0.95), Percentile(rawMs, 0.5),
                      Percentile(rawMs, 0.95), Percentile(ratios, 0.5), Standing(units), int(units.size()), Awake(units)};
        double total = 0;
        for (double ms : unitMs) total += ms;
        state.SetIterationTime(total / 1000);
        state.counters["units_median_ms"] = g_standing.unitsMedian;
        state.counters["raw_median_ms"] = g_standing.rawMedian;
        state.counters["ratio"] = g_standing.unitsMedian / g_standing.rawMedian;
        state.counters["standing"] = g_standing.standing;
        Engine::Get().Reset();
    }
}
BENCHMARK(BM_TwoHundredUnitsStandingOnTheMap)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 200 spawns and set-ups: every unit made from its template (cold), or taken from a pool that
// holds 200 idle ones (pooled).
void BM_TwoHundredUnitSpawns(benchmark::State& state) {
    bool pooled = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        if (pooled) {
            for (const Ref<Unit>& u : SpawnRow(kUnits))
                if (u) PoolManager::Instance()->Kill(u->gameObject());
            BattleManager::Instance->units.clear();
        }
        state.ResumeTiming();
        std::vector<Ref<Unit>> units = SpawnRow(kUnits);
        state.PauseTiming();
        if (units.size() != kUnits) state.SkipWithError("not every unit spawned");
        Engine::Get().Reset();
        state.ResumeTiming();
    }
    state.SetLabel(pooled ? "pooled: 200 idle instances waiting" : "cold: every unit from its template");
}
BENCHMARK(BM_TwoHundredUnitSpawns)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// 200 units die in the same frame: the death sequence of each, then the frame that follows (where
// 200 ragdolls go limp at once); each part timed on its own too, beside a frame before the deaths.
void BM_TwoHundredDeathsInOneFrame(benchmark::State& state) {
    double sequences = 0, frame = 0, frameBefore = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        std::vector<Ref<Unit>> units = SpawnRow(kUnits);
        for (int i = 0; i < 50; i++) Engine::Get().Frame(kDt);
        auto t0 = std::chrono::steady_clock::now();
        Engine::Get().Frame(kDt);
        frameBefore += Ms(t0);
        state.ResumeTiming();
        t0 = std::chrono::steady_clock::now();
        for (const Ref<Unit>& u : units)
            if (u) u->UpdateHp(-1);
        sequences += Ms(t0);
        t0 = std::chrono::steady_clock::now();
        Engine::Get().Frame(kDt);
        frame += Ms(t0);
        state.PauseTiming();
        for (const Ref<Unit>& u : units)
            if (u && !u->isDeath) state.SkipWithError("a unit did not die");
        Engine::Get().Reset();
        state.ResumeTiming();
    }
    double n = double(state.iterations());
    state.counters["sequences_ms"] = sequences / n;
    state.counters["frame_after_ms"] = frame / n;
    state.counters["frame_before_ms"] = frameBefore / n;
}
BENCHMARK(BM_TwoHundredDeathsInOneFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Row& r = g_standing;
    if (r.alive == 0) return 0;
    std::printf("\n200 units on the map (update + physics per 0.02 s frame) beside raw Box2D at U = 200, in turn\n");
    std::printf("%13s %11s %7s %11s %9s %7s %11s %9s %12s\n", "units median", "raw median", "ratio", "units p95",
                "raw p95", "ratio", "step ratio", "standing", "bodies awake");
    std::printf("%13.3f %11.3f %7.3f %11.3f %9.3f %7.3f %11.3f %5d/%d %12d\n", r.unitsMedian, r.rawMedian,
                r.unitsMedian / r.rawMedian, r.unitsP95, r.rawP95, r.unitsP95 / r.rawP95, r.stepRatio, r.standing,
                r.alive, r.awake);
    return 0;
}
