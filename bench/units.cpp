// Units on the full generated map of the map test scene: 50 and 200 units laid out as the reference
// lays its ragdolls, with their balance and arm motors and a blast each second, a frame of update and physics, stepped in turn with the raw
// Box2D reference scene at U = 200 (ragdoll_reference.h) so both meet the same machine; 200 unit
// spawns from their templates and from warm pools; 200 deaths in one frame. Frames are 0.02 s, one
// physics step each, as the reference steps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "platform/time/frame_profile.h"
#include "platform/time/loop.h"
#include "pools/pool_manager.h"
#include "ragdoll_reference.h"
#include "unit_scene.h"
#include "registry/battle_manager.h"
#include "units/body_parts.h"
#include "units/unit.h"
#include "world/blast.h"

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
    double unitsMedian = 0, unitsP95 = 0, physicsMedian = 0, rawMedian = 0, rawP95 = 0, stepRatio = 0,
           physicsRatio = 0;
    int standing = 0, alive = 0, awake = 0, contacts = 0;
    double blastMedian = 0, blastWorst = 0;  // Blast::Apply alone, outside the frame
};
std::map<int, Row> g_rows;

// Units laid out as the reference lays its ragdolls: up to 50 to a row across x -25..25, rows 2.5
// apart, so a row is as crowded at 50 units as at 200 and the growth is the crowd's, not the squeeze's.
std::vector<Ref<Unit>> SpawnAsTheReference(int count) {
    std::vector<Ref<Unit>> units;
    for (int i = 0; i < count; i++) {
        Vector2 at = RagdollAt(i, count);
        if (Unit* u = SpawnAt(i, at.x, at.y + 0.5f)) units.emplace_back(u);
    }
    return units;
}

// A blast each second near the ground at a point drawn as the reference draws its own: push only, so
// the crowd is knocked about but nobody dies and both scenes keep their bodies.
void BlastNearTheGround(BlastPoints& points) {
    Vector2 at = points.Next();
    Blast::Apply({{at.x, at.y, 0}, kBlastRadius, kBlastRadius, 0, 500, 0});
}

// U units over the map with balance and arm motors, a blast each second, stepped in turn with raw
// Box2D at U = 200; physics per step is the frame's physics part.
void BM_UnitsOnTheMapWithBlasts(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        Fresh();
        std::vector<Ref<Unit>> units = SpawnAsTheReference(count);
        RawScene raw(kUnits);
        BlastPoints points;
        std::vector<double> unitMs, physicsMs, rawMs, ratios, physicsRatios, blastMs;
        for (int i = 0; i < kWarmUp + 600; i++) {
            bool unitsFirst = i % 2;
            double u = 0, r = 0;
            auto frame = [&] {
                auto t0 = std::chrono::steady_clock::now();
                if (i % 50 == 0) {
                    BlastNearTheGround(points);  // its own figure: the push and the wounds it paints
                    blastMs.push_back(Ms(t0));
                    t0 = std::chrono::steady_clock::now();
                }
                Engine::Get().Frame(kDt);
                u = Ms(t0);
            };
            if (unitsFirst) frame();
            auto t0 = std::chrono::steady_clock::now();
            raw.Step(i);
            r = Ms(t0);
            if (!unitsFirst) frame();
            if (i < kWarmUp) continue;
            double p = FrameProfile::Get().last().part(FramePart::Physics);
            unitMs.push_back(u);
            physicsMs.push_back(p);
            rawMs.push_back(r);
            ratios.push_back(u / r);
            physicsRatios.push_back(p / r);
        }
        Row row{Percentile(unitMs, 0.5), Percentile(unitMs, 0.95), Percentile(physicsMs, 0.5),
                Percentile(rawMs, 0.5), Percentile(rawMs, 0.95), Percentile(ratios, 0.5),
                Percentile(physicsRatios, 0.5), Standing(units), int(units.size()), Awake(units),
                Physics::CountContacts().touching};
        row.blastMedian = Percentile(blastMs, 0.5);
        row.blastWorst = Percentile(blastMs, 1);
        g_rows[count] = row;
        double total = 0;
        for (double ms : unitMs) total += ms;
        state.SetIterationTime(total / 1000);
        state.counters["physics_median_ms"] = row.physicsMedian;
        state.counters["raw_median_ms"] = row.rawMedian;
        state.counters["physics_ratio"] = row.physicsRatio;
        state.counters["standing"] = row.standing;
        state.counters["blast_median_ms"] = row.blastMedian;
        state.counters["blast_worst_ms"] = row.blastWorst;
        Engine::Get().Reset();
    }
}
BENCHMARK(BM_UnitsOnTheMapWithBlasts)->Arg(50)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    if (g_rows.empty()) return 0;
    std::printf("\nU units on the map with a blast each second beside raw Box2D at U = 200, stepped in turn\n"
                "(frame = update + physics per 0.02 s; ratios are medians of per-step ratios)\n");
    std::printf("%5s %11s %11s %10s %11s %13s %9s %8s %8s\n", "U", "frame ms", "physics ms", "raw ms",
                "frame/raw", "physics/raw", "standing", "awake", "contacts");
    for (const auto& [u, r] : g_rows)
        std::printf("%5d %11.3f %11.3f %10.3f %11.3f %13.3f %5d/%-3d %8d %8d\n", u, r.unitsMedian, r.physicsMedian,
                    r.rawMedian, r.stepRatio, r.physicsRatio, r.standing, r.alive, r.awake, r.contacts);
    if (g_rows.count(50) && g_rows.count(200)) {
        const Row &small = g_rows[50], &large = g_rows[200];
        std::printf("growth 50 -> 200 units: physics %.2fx, frame %.2fx\n", large.physicsMedian / small.physicsMedian,
                    large.unitsMedian / small.unitsMedian);
        // The rows run one after the other, and the machine's speed drifts between them; each row's
        // own raw steps, the same scene in both, take the drift out.
        std::printf("growth 50 -> 200 units against each row's raw steps: physics %.2fx, frame %.2fx\n",
                    large.physicsRatio / small.physicsRatio, large.stepRatio / small.stepRatio);
    }
    return 0;
}
