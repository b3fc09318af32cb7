// Explosives over the full generated map of the map test scene with 200 units standing on it: 20
// bombs going off within one second at points drawn over the whole map, and a cluster splitting
// into 30 bomblets over the crowd, each beside the frame of the same 200 units standing with
// nothing going off, measured in the same run. Frames are 0.02 s, update + physics, one physics
// step each. The pools are warmed first (bombs, bomblets, shells, effects, shock waves), so a
// frame never pays for a pool's growth; the figures say how many instances the pools made while
// measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "items/explosives/base_bomb_controller.h"
#include "items/explosives/cluster_bomb.h"
#include "platform/base/random.h"
#include "platform/physics/physics.h"
#include "platform/time/loop.h"
#include "platform/time/frame_profile.h"
#include "pools/game_object_extension.h"
#include "pools/pool.h"
#include "pools/pool_manager.h"
#include "ragdoll_reference.h"
#include "unit_scene.h"

namespace {
using namespace unit_scene;
constexpr int kUnits = 200, kBlasts = 20, kBomblets = 30, kStandingFrames = 150, kAfterFrames = 100;

struct Figures {
    double standingMedian = 0, median = 0, worst = 0, worstPhysics = 0;
    int standingContacts = 0, worstContacts = 0;
    int made = 0;  // instances the pools made during the measured frames
};
Figures g_blasts, g_cluster;

int PoolInstances() {
    int n = 0;
    for (const auto& p : GameObjectExtension::Manager().currentPools()) n += p->Count();
    return n;
}

std::shared_ptr<Template> Explosive(const char* code) { return Template::Load(std::string("Explosives/") + code); }

// Enough idle instances of everything a burst of blasts spawns, made before anything is timed.
void WarmPools() {
    std::vector<SceneObject*> made;
    auto warm = [&](const std::shared_ptr<Template>& t, int n) {
        for (int i = 0; i < n; i++) made.push_back(GameObjectExtension::Spawn(t, {0, 60, 0}));
    };
    warm(Explosive("Bomb"), kBlasts);
    warm(Explosive("ClusterBomb"), 1);
    warm(Explosive("Bomblet"), kBomblets);
    warm(Explosive("ClusterShell"), 2);
    warm(Explosive("ShockWave"), kBlasts + kBomblets);
    warm(Template::Load("Explosion"), kBlasts + kBomblets + 1);
    // Broken cells show their material's impact effect.
    for (const char* m : {"Grass", "Dirt", "Sand", "Clay", "Stone"}) warm(Template::Load(std::string(m) + "_In_FXImpact"), 60);
    for (SceneObject* o : made) GameObjectExtension::Despawn(o);
    Engine::Get().Frame(kFrame);
}

struct FrameMs {
    double total = 0, physics = 0;
    int contacts = 0;  // touching at the end of the frame
};

FrameMs Frame() {
    auto t0 = std::chrono::steady_clock::now();
    Engine::Get().Frame(kFrame);
    double ms = Ms(t0);
    return {ms, FrameProfile::Get().last().part(FramePart::Physics), Physics::CountContacts().touching};
}

// The crowd on the settled map with the pools warmed; its frame standing with nothing going off
// (the reference of every figure here) goes into f.
void SetUpCrowd(Figures& f) {
    Fresh();
    std::vector<Ref<Unit>> units = SpawnRow(kUnits);
    for (int i = 0; i < 100; i++) Engine::Get().Frame(kFrame);
    WarmPools();
    f.standingMedian = Measure(units, kStandingFrames, 0).median;
    f.standingContacts = Physics::CountContacts().touching;
}

void Record(Figures& f, const std::vector<FrameMs>& frames, int madeBefore) {
    std::vector<double> ms;
    for (const FrameMs& m : frames) ms.push_back(m.total);
    f.median = ragdoll_reference::Percentile(ms, 0.5);
    auto worst = std::max_element(frames.begin(), frames.end(),
                                  [](const FrameMs& a, const FrameMs& b) { return a.total < b.total; });
    f.worst = worst->total;
    f.worstPhysics = worst->physics;
    f.worstContacts = worst->contacts;
    f.made = PoolInstances() - madeBefore;
}

void Report(benchmark::State& state, Figures& f, const std::vector<FrameMs>& frames, int madeBefore) {
    Record(f, frames, madeBefore);
    state.SetIterationTime(f.worst / 1000);
    state.counters["median_ms"] = f.median;
    state.counters["worst_ms"] = f.worst;
    state.counters["standing_ms"] = f.standingMedian;
    Engine::Get().Reset();
}

// 20 bombs set off over one second (one every 2 or 3 frames) at x drawn over the whole map, just
// above the ground where the crowd stands, then the frames while the smoke clears.
void BM_TwentyBlastsInOneSecond(benchmark::State& state) {
    for (auto _ : state) {
        SetUpCrowd(g_blasts);
        int before = PoolInstances();
        std::vector<FrameMs> ms;
        int fired = 0;
        for (int i = 0; i < 50 + kAfterFrames; i++) {
            if (fired < kBlasts && i * kBlasts >= fired * 50) {
                float x = Random::Range(-29.0f, 29.0f);
                SceneObject* o = GameObjectExtension::Spawn(Explosive("Bomb"), {x, 1.5f, 0});
                auto* bomb = o->GetComponent<BaseBombController>();
                bomb->SetStatusStartUp();
                bomb->Detonate();
                fired++;
            }
            ms.push_back(Frame());
        }
        Report(state, g_blasts, ms, before);
    }
}
BENCHMARK(BM_TwentyBlastsInOneSecond)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One cluster splitting 30 bomblets over the middle of the crowd; timed from the split until the
// last bomblet has gone off and the smoke cleared.
void BM_ThirtyBombletCluster(benchmark::State& state) {
    for (auto _ : state) {
        SetUpCrowd(g_cluster);
        int before = PoolInstances();
        SceneObject* o = GameObjectExtension::Spawn(Explosive("ClusterBomb"), {0, 6, 0});
        auto* cluster = o->GetComponent<ClusterBomb>();
        cluster->vollum = kBomblets;
        cluster->range = 3;
        cluster->SetStatusStartUp();
        std::vector<FrameMs> ms;
        auto t0 = std::chrono::steady_clock::now();
        cluster->Spawn();
        double split = Ms(t0);
        for (int i = 0; i < 150; i++) ms.push_back(Frame());
        ms.front().total += split;  // the split belongs to the frame it happens in
        Report(state, g_cluster, ms, before);
    }
}
BENCHMARK(BM_ThirtyBombletCluster)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nExplosives with %d units on the full map (frame = update + physics per 0.02 s), each beside the\n"
                "median frame of the same units standing with nothing going off, measured in the same run\n",
                kUnits);
    std::printf("%-26s %12s %10s %10s %18s %14s %20s %12s\n", "scene", "standing ms", "median ms", "worst ms",
                "worst's physics ms", "worst/standing", "contacts stand/worst", "pool growth");
    auto row = [](const char* name, const Figures& f) {
        if (f.standingMedian <= 0) return;
        std::printf("%-26s %12.3f %10.3f %10.3f %18.3f %14.2f %11d/%-8d %12d\n", name, f.standingMedian, f.median,
                    f.worst, f.worstPhysics, f.worst / f.standingMedian, f.standingContacts, f.worstContacts, f.made);
    };
    row("20 blasts in one second", g_blasts);
    row("30-bomblet cluster", g_cluster);
    return 0;
}
