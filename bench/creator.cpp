// Saving a mod through the Creator when the record holds 20 custom units with 11 photos each
// (64 x 64 noisy pictures): the editor's save (the part records copied back, the icon and parts
// encoded, the caches refreshed, the record written), and loading that record back, against
// writing and reading the same number of bytes as one value of the stored settings. The target:
// each within twice the raw write and read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/game_manager.h"
#include "creator/child_data_prefabs.h"
#include "creator/data_setup_mod_prefabs.h"
#include "creator/screen_creator.h"
#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/time/loop.h"
#include "record_store.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widget_system.h"
#include "ui/gui_manager.h"
#include "ui/popup_manager.h"

namespace {
// Every byte, alpha included, is random, so an encoder can hardly shrink the 64 * 64 * 4 = 16384
// bytes of a picture. The generator is taken by reference and moves on, so successive pictures
// differ.
std::shared_ptr<Texture> Noise(std::mt19937& rng, int size) {
    Image img;
    img.width = img.height = size;
    img.rgba.resize(size_t(size) * size_t(size) * 4);
    for (auto& b : img.rgba) b = uint8_t(rng());
    return Texture::FromImage(std::move(img));
}

SceneObject* Stretched(const std::string& name, SceneObject* parent) {
    SceneObject* o = SceneObject::Create(name, parent->transform());
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

// Builds the record once through the real editor and keeps what the benchmarks share: the game,
// the open Creator screen and the stored text.
struct Fixture {
    std::filesystem::path dir;
    GameManager* game = nullptr;
    ScreenCreator* screen = nullptr;
    std::string recordText;

    Fixture() {
        // A random suffix gives each process its own directory, so runs side by side don't write
        // to the same store.
        dir = std::filesystem::temp_directory_path() / ("sandbox-bench-" + std::to_string(std::random_device{}()));
        StoredSettings::Open(dir.string());
        StoredSettings::DeleteAll();
        Engine::Get().Reset();
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
        ProjectSettings::Load();
        Renderer::Init({.headless = true, .width = 1280, .height = 720});
        WidgetSystem::Install();
        SceneObject* root = SceneObject::Create("GUIManager");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        SceneObject* container = Stretched("ScreenContainer", root);
        Stretched("PopupManager", root)->AddComponent<PopupManager>();
        GUIManager* gui = root->AddComponent<GUIManager>();
        gui->ScreenContainer = container->transform();
        game = SceneObject::Create("GameManager")->AddComponent<GameManager>();
        Engine::Get().Frame(0.02f);
        // The cast is unchecked: the name must lead to a ScreenCreator.
        screen = static_cast<ScreenCreator*>(gui->SetScreen("Creator"));

        // The fixed seed draws the same pictures on every run, which keeps the record comparable
        // between runs.
        std::mt19937 rng(59);
        for (int m = 0; m < 20; m++) {
            screen->DiscardAndEnd();
            screen->StartCustom("UNIT", "Human");
            screen->Icon->texture = Noise(rng, 64);
            // Counting starts at 1, so the loop below stops after ten parts: 1 + 10 = 11. A unit
            // with fewer parts simply ends with fewer photos.
            int photos = 1;  // the icon
            for (const auto& part : screen->CurrentDataSetupPrefab->bodyPartsModList) {
                if (photos == 11) break;
                screen->SetCurrentBodypartsMod(part->childData.CodeName);
                screen->SetSprite(Noise(rng, 64));
                photos++;
            }
            screen->SaveMod();
        }
        // Read only after the twentieth save, so the text holds all the mods; its length sets the
        // size of the raw write and read.
        recordText = StoredSettings::GetString(GameManager::RecordKey);
    }
    // Scene objects go first, while the settings and renderer they may use are still up. The store
    // is closed before its directory is removed, and the error code keeps a failed removal from
    // throwing out of the destructor.
    ~Fixture() {
        Engine::Get().Reset();
        StoredSettings::Close();
        Renderer::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Built by whichever benchmark asks first and destroyed after main returns. The callers ask for it
// before their timed loop starts, so the costly setup isn't measured.
Fixture& Shared() {
    static Fixture f;
    return f;
}

// The fixture leaves the twentieth unit open in the editor, so each iteration saves that same unit
// again. The count is checked after the loop: a save that appended a mod instead of replacing it
// would make the record grow past 20 and skew the timing.
void BM_CreatorSaveMod(benchmark::State& state) {
    Fixture& f = Shared();
    SaveRecord(state, f.recordText, [&] { f.screen->SaveMod(); });
    if (f.game->gamerData.AllMods.size() != 20) state.SkipWithError("the record does not hold the 20 mods");
}

void BM_LoadGame(benchmark::State& state) { LoadRecordBack(state, *Shared().game, Shared().recordText, 20); }
void BM_RawStoreWrite(benchmark::State& state) { RawStoreWrite(state, Shared().recordText); }
void BM_RawStoreRead(benchmark::State& state) { RawStoreRead(state, Shared().recordText); }
}  // namespace

// Benchmarks run in the order registered here, which puts each raw figure right before the one it
// is compared with.
BENCHMARK(BM_RawStoreWrite)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CreatorSaveMod)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RawStoreRead)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
