// Start-up of the game controller (read the record, parse every custom unit's setup, prepare its
// pictures) with 250 to 4000 custom units saved. The target: time grows linearly with the count;
// the fitted complexity and the per-count times are printed side by side.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/game_manager.h"
#include "platform/assets/resources.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/time/loop.h"

namespace {
void Startup(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("sandbox-bench-mods-" + std::to_string(std::random_device{}()));
    Log::SetQuiet(true);
    StoredSettings::Open(dir.string());
    StoredSettings::DeleteAll();
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    Engine::Get().Reset();
    GameManager* game = SceneObject::Create("GameManager")->AddComponent<GameManager>();
    Engine::Get().Frame(0.02f);
    DataMod model = game->CreateNewMod(TabType::UNIT, "Human");
    for (int64_t m = 0; m < state.range(0); m++) {
        DataMod mod = model;
        mod.ModID = "mod" + std::to_string(m);
        game->gamerData.AddOrCreateDataMod(mod);
    }
    game->SaveGame();
    for (auto _ : state) {
        Engine::Get().Reset();
        game = SceneObject::Create("GameManager")->AddComponent<GameManager>();
        Engine::Get().Frame(0.02f);
        benchmark::DoNotOptimize(game->SetupDataCache.size());
    }
    state.SetComplexityN(state.range(0));
    Engine::Get().Reset();
    StoredSettings::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Log::SetQuiet(false);
}
BENCHMARK(Startup)->RangeMultiplier(4)->Range(250, 4000)->Complexity()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
