// The destructible world: laying out and spawning a 60 x 30 map, taking a map back into the pools
// (15, 30 and 60 rows deep: the time per block should not grow), one TNT blast over about fifty
// colliders, and an idle battle frame (update and physics, no drawing) over the full map scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "registry/battle_manager.h"
#include "pools/pool.h"
#include "pools/pool_manager.h"
#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "world/block_module.h"
#include "world/map_generate_manager.h"
#include "world/tnt_material.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

void Fresh() {
    Engine::Get().Reset();
    Engine::Get().SetDeterministic(true, kFrame, 9);
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    ProjectSettings::Load();
    Physics::LoadCollisionMatrix(ProjectSettings::Current().raw);
}

// The map of the map test scene, 30 rows deep. No frame runs while it is measured, so its own
// routines never wake: the benchmark runs the steps.
MapGenerateManager* MakeMap(int rows) {
    Json scene = Json::parse(Resources::ReadText("Scenes/MapTest.json").value());
    Json node;
    for (const Json& o : scene["objects"])
        if (o["name"] == "Map") node = o;
    Json& map = node["components"][0];
    map["Zones"][2]["VollumFloor"] = int(map["Zones"][2]["VollumFloor"]) + rows - 26;
    SceneObject* o = Template::FromJson(node, "bench map")->Instantiate();
    return o->GetComponent<MapGenerateManager>();
}

void Managers() {
    SceneObject* o = SceneObject::Create("Managers");
    o->AddComponent<PoolManager>();
    o->AddComponent<BattleManager>();
}

void Layout(MapGenerateManager* map) {
    map->GenerateLayout();
    map->SpawnBlocks();
    map->SpawnVaults();
    map->SpawnHouses();
}

// Everything back into the pools or gone, and the tables empty, as a map reset leaves them.
void Clear(MapGenerateManager* map) {
    for (const Ref<SceneObject>& o : map->SpawnsVaults)
        if (o) DestroyImmediate(o.Get());
    for (const Ref<SceneObject>& o : map->SpawnsAboveEnvironment)
        if (o) DestroyImmediate(o.Get());
    map->DataSpawnsBlock.ForEach([](const std::string&, const std::shared_ptr<DataMaterial>& d) {
        if (d->module) d->module->ResetMap();
    });
    map->SpawnsVaults.clear();
    map->SpawnsAboveEnvironment.clear();
    map->RawSpawnsBlock.clear();
    map->RawSpawnsVaults.clear();
    map->RawAboveEnvironment.clear();
    map->RawDataMap.clear();
    map->DataSpawnsBlock.clear();
}

// Blocks from their pools, as after the loading scene's warm-up and on every map reset.
void BM_MapLayoutAndSpawn60x30(benchmark::State& state) {
    Fresh();
    Managers();
    MapGenerateManager* map = MakeMap(30);
    Layout(map);
    Clear(map);
    size_t blocks = 0;
    for (auto _ : state) {
        Layout(map);
        blocks = map->DataSpawnsBlock.size();
        state.PauseTiming();
        Physics::Simulate(kFrame);
        Clear(map);
        Physics::Simulate(kFrame);
        state.ResumeTiming();
    }
    state.counters["blocks"] = double(blocks);
    state.SetLabel("60 x 30 cells, 3 rooms, 4 houses; blocks reused from their pools");
    Engine::Get().Reset();
}
BENCHMARK(BM_MapLayoutAndSpawn60x30)->Unit(benchmark::kMicrosecond);

// A map reset: every block back into its pool, then the next map spawned from the pools. The
// physics steps that follow each half run outside the clock.
void TakeBackAndRespawn(benchmark::State& state, int rows, bool timeRespawn) {
    Fresh();
    Managers();
    MapGenerateManager* map = MakeMap(rows);
    Layout(map);
    Physics::Simulate(kFrame);
    size_t blocks = 0;
    for (auto _ : state) {
        blocks = map->DataSpawnsBlock.size();
        Clear(map);
        state.PauseTiming();
        Physics::Simulate(kFrame);
        if (timeRespawn) state.ResumeTiming();
        Layout(map);
        if (timeRespawn) state.PauseTiming();
        Physics::Simulate(kFrame);
        state.ResumeTiming();
    }
    state.counters["blocks"] = double(blocks);
    state.counters["per_block"] =
        benchmark::Counter(double(state.iterations()) * double(blocks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Get().Reset();
}

void BM_MapTakeBack(benchmark::State& state) {
    TakeBackAndRespawn(state, int(state.range(0)), false);
    state.SetLabel("60 columns; every block back into its pool, the tables emptied");
}
BENCHMARK(BM_MapTakeBack)->Arg(15)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_MapTakeBackAndRespawn60x30(benchmark::State& state) {
    TakeBackAndRespawn(state, 30, true);
    state.SetLabel("60 x 30: taken back, then laid out and spawned again from the pools");
}
BENCHMARK(BM_MapTakeBackAndRespawn60x30)->Unit(benchmark::kMicrosecond);

// The first map of a run, every block made from its template.
void BM_MapLayoutAndSpawn60x30Cold(benchmark::State& state) {
    size_t blocks = 0;
    Fresh();
    for (auto _ : state) {
        state.PauseTiming();
        // Everything goes, pools included; the loaded templates and pictures stay, as in a run.
        for (SceneObject* r : World::Get().AllRoots()) DestroyImmediate(r);
        Physics::Simulate(kFrame);
        Managers();
        MapGenerateManager* map = MakeMap(30);
        state.ResumeTiming();
        Layout(map);
        blocks = map->DataSpawnsBlock.size();
    }
    state.counters["blocks"] = double(blocks);
    state.SetLabel("60 x 30 cells, every block instantiated");
    Engine::Get().Reset();
}
BENCHMARK(BM_MapLayoutAndSpawn60x30Cold)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TntBlastOverFiftyColliders(benchmark::State& state) {
    Fresh();
    Managers();
    MapGenerateManager* map = MakeMap(30);
    map->DataVaults.clear();
    map->DataAboveEnvironment.clear();
    Layout(map);
    Physics::Simulate(kFrame);  // the new colliders enter the physics world
    auto tntTemplate = Template::Load("TNT");
    // Inside the ground, away from the rooms: every collider around it is a block.
    const Vector3 at{0.0f, -8.0f, 0};
    std::vector<BlockModule*> caught;
    for (Collider* c : Physics::OverlapCircleAll(at, 3.5f, Physics::AllLayers))
        if (auto* b = c->GetComponent<BlockModule>()) caught.push_back(b);
    std::vector<Pool*> effects;
    for (auto _ : state) {
        state.PauseTiming();
        SceneObject* tnt = tntTemplate->Instantiate(at, 0);
        tnt->GetComponent<TNTMaterial>()->Col->SetEnabled(true);
        state.ResumeTiming();
        tnt->GetComponent<TNTMaterial>()->OnItemDestroy();
        state.PauseTiming();
        DestroyImmediate(tnt);
        for (BlockModule* b : caught) b->Create(b->data);
        BattleManager::Instance->BlockOnDes.clear();
        BattleManager::Instance->TNTSpawns.clear();
        // The impact effects go back to their pools at once, so every blast spawns the same way.
        for (const auto& p : PoolManager::Instance()->currentPools()) {
            std::vector<Ref<SceneObject>> live = p->activeInstances.items();
            for (const Ref<SceneObject>& o : live)
                if (o && !o->GetComponent<BlockModule>()) PoolManager::Instance()->Kill(o.Get());
        }
        Physics::Simulate(kFrame);  // as the next frame's step would: the rebuilt colliders settle in
        state.ResumeTiming();
    }
    if (caught.size() < 40) state.SkipWithError("the blast catches too few blocks");
    // Every blast met the same ground: the blocks it broke were whole again for the next one.
    if (Physics::OverlapCircleAll(at, 3.5f, Physics::AllLayers).size() != caught.size())
        state.SkipWithError("rebuilt blocks did not come back into the physics world");
    state.counters["colliders"] = double(caught.size());
    state.SetLabel("TNT of radius 3.5 in solid ground: damage, deaths, effects");
    Engine::Get().Reset();
}
BENCHMARK(BM_TntBlastOverFiftyColliders)->Unit(benchmark::kMicrosecond);

void BM_IdleBattleFrameFullMap(benchmark::State& state) {
    Fresh();
    SceneFiles::Install();
    World::Get().LoadScene("MapTest");
    for (int i = 0; i < 120; i++) Engine::Get().Frame(kFrame);  // laid out, spawned, settled
    MapGenerateManager* map = MapGenerateManager::Instance.Get();
    for (auto _ : state) Engine::Get().Frame(kFrame);
    state.counters["blocks"] = double(map ? map->DataSpawnsBlock.size() : 0);
    state.SetLabel("the map test scene: 60 x 26 map, rooms, houses; update + physics, no drawing");
    Engine::Get().Reset();
}
BENCHMARK(BM_IdleBattleFrameFullMap)->Unit(benchmark::kMillisecond);

// One physics step over the 60 x 30 map (no houses) with props resting side by side along its
// surface, boxes half a unit to two and a half units wide, each across one to three blocks,
// kept awake as motor-driven bodies are: the map's blocks as one static body each (arg 0) or as
// merged chunk bodies (arg 1), measured side by side in one run.
void BM_PhysicsStepRestingOnMap(benchmark::State& state) {
    Fresh();
    Physics::SetMergeStatics(state.range(0) != 0);
    Managers();
    MapGenerateManager* map = MakeMap(30);
    map->DataAboveEnvironment.clear();
    Layout(map);
    Random::InitState(5);
    for (float x = -29.8f; x < 29.0f;) {
        Vector2 size{Random::Range(0.5f, 2.5f), Random::Range(0.3f, 0.8f)};
        SceneObject* o = SceneObject::Create("Box");
        o->transform()->SetPosition({x + size.x * 0.5f, size.y * 0.5f + 0.01f});
        x += size.x + 0.1f;
        auto* rb = o->AddComponent<RigidBody>();
        rb->SetSleepMode(SleepMode::NeverSleep);
        o->AddComponent<BoxCollider>()->SetSize(size);
    }
    for (int i = 0; i < 400; i++) Physics::Simulate(kFrame);  // fallen and settled
    for (auto _ : state) Physics::Simulate(kFrame);
    Physics::ContactCounts contacts = Physics::CountContacts();
    state.counters["touching"] = contacts.touching;
    state.counters["withMap"] = contacts.withStatic;
    state.counters["mapBodies"] = state.range(0) ? Physics::MergedPieceCount() : double(map->DataSpawnsBlock.size());
    state.SetLabel(state.range(0) ? "merged chunks" : "one body per block");
    Engine::Get().Reset();
    Physics::SetMergeStatics(true);
}
BENCHMARK(BM_PhysicsStepRestingOnMap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The map test scene drawn headless at 1920 x 1080, as the old path (arg 0: a body and a drawn
// picture for every block) or the new one (arg 1: merged chunk bodies, cached chunk pictures).
void LoadDrawnMapScene(bool newPath) {
    Fresh();
    Physics::SetMergeStatics(newPath);
    RenderSystem::Get().cacheStatics = newPath;
    Renderer::Init(RenderTargetDesc{.headless = true, .width = 1920, .height = 1080});
    RenderSystem::Install();
    SceneFiles::Install();
    World::Get().LoadScene("MapTest");
    for (int i = 0; i < 120; i++) Engine::Get().Frame(kFrame);  // laid out, spawned, settled
}

void CloseDrawnMapScene() {
    Engine::Get().Reset();
    RenderSystem::Uninstall();
    Renderer::Shutdown();
    Physics::SetMergeStatics(true);
    RenderSystem::Get().cacheStatics = true;
}

const char* PathLabel(bool newPath) { return newPath ? "merged bodies, cached pictures" : "a body and a picture per block"; }

void BM_IdleBattleFrameDrawn1920x1080(benchmark::State& state) {
    LoadDrawnMapScene(state.range(0) != 0);
    int redrawn = 0;
    for (auto _ : state) {
        Engine::Get().Frame(kFrame);
        redrawn += RenderSystem::Get().picturesRedrawnLastFrame();
    }
    state.counters["drawn"] = RenderSystem::Get().drawnLastFrame();
    state.counters["picturesRedrawn"] = redrawn;
    state.SetLabel(PathLabel(state.range(0) != 0));
    CloseDrawnMapScene();
}
BENCHMARK(BM_IdleBattleFrameDrawn1920x1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 80 TNT along the ground, each within the next one's reach: the first is set off and the chain
// runs through all of them. Frame times over the 3 s from the blast, against idle frames of the
// same scene measured just before it.
void BM_TntChain80Frames(benchmark::State& state) {
    bool newPath = state.range(0) != 0;
    std::vector<double> idle, chain;
    for (auto _ : state) {
        state.PauseTiming();
        LoadDrawnMapScene(newPath);
        auto tnt = Template::Load("TNT");
        std::vector<SceneObject*> placed;
        for (int i = 0; i < 80; i++)
            placed.push_back(tnt->Instantiate({-27.5f + float(i % 40) * 1.4f, 0.45f + float(i / 40), 0}, 0));
        for (int i = 0; i < 60; i++) Engine::Get().Frame(kFrame);
        auto timeFrame = [] {
            auto t0 = std::chrono::steady_clock::now();
            Engine::Get().Frame(kFrame);
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        };
        for (int i = 0; i < 60; i++) idle.push_back(timeFrame());
        placed[0]->GetComponent<TNTMaterial>()->OnItemDestroy();
        for (int i = 0; i < 180; i++) chain.push_back(timeFrame());
        CloseDrawnMapScene();
        state.ResumeTiming();
    }
    auto at = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
    };
    double idleMedian = at(idle, 0.5), p95 = at(chain, 0.95);
    state.counters["idle_ms"] = idleMedian;
    state.counters["p95_ms"] = p95;
    state.counters["max_ms"] = at(chain, 1.0);
    state.counters["p95_over_idle"] = p95 / idleMedian;
    state.SetLabel(PathLabel(newPath));
}
BENCHMARK(BM_TntChain80Frames)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
