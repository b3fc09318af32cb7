// Saving and loading the player's record when it holds 20 custom units with 11 photos each
// (64 x 64 noisy pictures), against writing and reading the same number of bytes as one value of
// the stored settings. The target: save and load each within twice the raw write and read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/config_manager.h"
#include "core/game_manager.h"
#include "platform/assets/resources.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/time/loop.h"
#include "record_store.h"

namespace {
Image Noise(std::mt19937& rng, int size) {
    Image img;
    img.width = img.height = size;
    img.rgba.resize(size_t(size) * size_t(size) * 4);
    for (auto& b : img.rgba) b = uint8_t(rng());
    return img;
}

// A world with the game controller and a record of 20 mods, stored on disk.
struct Fixture {
    std::filesystem::path dir;
    GameManager* game = nullptr;
    std::string recordText;

    Fixture() {
        dir = std::filesystem::temp_directory_path() / ("sandbox-bench-" + std::to_string(std::random_device{}()));
        StoredSettings::Open(dir.string());
        StoredSettings::DeleteAll();
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
        Engine::Get().Reset();
        game = SceneObject::Create("GameManager")->AddComponent<GameManager>();
        Engine::Get().Frame(0.02f);

        std::mt19937 rng(59);
        for (int m = 0; m < 20; m++) {
            DataMod mod = game->CreateNewMod(TabType::UNIT, "Human");
            mod.IconRes = TextureSave::FromImage(Noise(rng, 64));
            DataSetupMod setup = *DataSetupMod::Parse(mod.DataSetupMod);
            int photos = 1;  // the icon
            for (auto& [_, part] : setup.bodyparts) {
                if (photos == 11) break;
                part.TextureRes = TextureSave::FromImage(Noise(rng, 64));
                photos++;
            }
            mod.DataSetupMod = setup.ToJson();
            game->gamerData.AddOrCreateDataMod(mod);
        }
        game->SaveGame();
        recordText = StoredSettings::GetString(GameManager::RecordKey);
    }
    ~Fixture() {
        Engine::Get().Reset();
        StoredSettings::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_SaveGame(benchmark::State& state) {
    Fixture& f = Shared();
    SaveRecord(state, f.recordText, [&] { f.game->SaveGame(); });
}

void BM_LoadGame(benchmark::State& state) { LoadRecordBack(state, *Shared().game, Shared().recordText, 20); }
void BM_RawStoreWrite(benchmark::State& state) { RawStoreWrite(state, Shared().recordText); }
void BM_RawStoreRead(benchmark::State& state) { RawStoreRead(state, Shared().recordText); }
}  // namespace

BENCHMARK(BM_RawStoreWrite)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RawStoreRead)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
