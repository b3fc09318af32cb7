// Saving and loading the player's record when it holds 20 custom units with 11 photos each
// (64 x 64 noisy pictures), against writing and reading the same number of bytes as one value of
// the stored settings: a whole save (its write behind included) and a load each within twice the
// raw write and read. And the frames of the map test scene while that record is saved, against
// the scene's frames without a save: the worst within twice a normal one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include <time.h>

#include "core/config_manager.h"
#include "core/game_manager.h"
#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/storage/write_behind.h"
#include "platform/time/loop.h"
#include "platform/widgets/widget_system.h"
#include "record_store.h"
#include "support/noise_picture.h"

namespace {

// The headless target stays for every run of the frame benchmark and goes after the scene.
bool& RendererUp() {
    static bool up = false;
    return up;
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
            mod.IconRes = TextureSave::FromImage(NoisePicture(rng, 64));
            DataSetupMod setup = *DataSetupMod::Parse(mod.DataSetupMod);
            int photos = 1;  // the icon
            for (auto& [_, part] : setup.bodyparts) {
                if (photos == 11) break;
                part.TextureRes = TextureSave::FromImage(NoisePicture(rng, 64));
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
        if (RendererUp()) Renderer::Shutdown();
        StoredSettings::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Made on first use and taken down by main, before the statics the scene and renderer use go.
std::unique_ptr<Fixture>& SharedSlot() {
    static std::unique_ptr<Fixture> f;
    return f;
}
Fixture& Shared() {
    if (!SharedSlot()) SharedSlot() = std::make_unique<Fixture>();
    return *SharedSlot();
}

// The whole save: the frame's part and the write behind, until it is on disk.
void BM_SaveGame(benchmark::State& state) {
    Fixture& f = Shared();
    SaveRecord(state, f.recordText, [&] {
        f.game->SaveGame();
        f.game->FlushSaves();
    });
}

// Only what the frame pays: the write behind is waited for outside the clock.
void BM_SaveGameFramePart(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        f.game->SaveGame();
        state.PauseTiming();
        f.game->FlushSaves();
        state.ResumeTiming();
    }
    state.SetLabel("the frame's part of a save of the 60 MB record");
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The value below which `share` of the values lie.
double Quantile(std::vector<double> v, double share) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(share * double(v.size())))];
}
double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }


// Frames of the map test scene (drawn into a 1280x720 headless target, or with drawing skipped as
// a headless run without screenshots does), first without saving, then with five saves of the
// record, each asked at the start of a frame; every frame until its write is on disk counts as a
// frame during the save.
void BM_FrameDuringSave(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    Fixture& f = Shared();
    constexpr float kFrame = 1.0f / 60.0f;
    Input::Install();
    if (!RendererUp() && !(RendererUp() = Renderer::Init({.headless = true, .width = 1280, .height = 720}))) {
        state.SkipWithError("no headless target");
        return;
    }
    Input::SetScreenSize(1280, 720);
    RenderSystem::Install();
    WidgetSystem::Install();
    SceneFiles::Install();
    if (!drawn) RenderSystem::Get().SetFrameFilter([] { return false; });
    Physics::LoadCollisionMatrix(ProjectSettings::Load().raw);
    World::Get().LoadScene("MapTest");  // the game controller stays, as it does in the game
    // Each frame's wall time, and the CPU time of the frame's own thread: the machine taking the
    // core away shows in the first only, work the frame does (the save's part of it) in both.
    std::vector<double> normal, during, first, writeMs, normalCpu, duringCpu;
    auto frame = [&](bool save, std::vector<double>* wall, std::vector<double>* cpu) {
        auto t0 = std::chrono::steady_clock::now();
        double c0 = ThreadCpuMs();
        if (save) f.game->SaveGame();
        Engine::Get().Frame(kFrame);
        if (cpu) cpu->push_back(ThreadCpuMs() - c0);
        if (wall) wall->push_back(Ms(std::chrono::steady_clock::now() - t0));
    };
    for (int i = 0; i < 60; i++) frame(false, nullptr, nullptr);  // the map settles

    // Normal frames between the saves, as many as the saves span, so both sets meet the machine's
    // hiccups alike.
    for (auto _ : state) {
        for (int save = 0; save < 5; save++) {
            auto t0 = std::chrono::steady_clock::now();
            size_t before = during.size();
            frame(true, &first, &duringCpu);
            while (!WriteBehind::Idle()) frame(false, &during, &duringCpu);
            writeMs.push_back(Ms(std::chrono::steady_clock::now() - t0));
            for (size_t i = before; i <= during.size(); i++) frame(false, &normal, &normalCpu);
        }
    }
    f.game->FlushSaves();
    during.insert(during.end(), first.begin(), first.end());
    const double normalMs = Median(normal), worst = *std::max_element(during.begin(), during.end()),
                 normalWorst = *std::max_element(normal.begin(), normal.end());
    state.counters["normal_frame_ms"] = normalMs;
    state.counters["normal_p99_ms"] = Quantile(normal, 0.99);
    state.counters["normal_worst_ms"] = normalWorst;
    state.counters["save_first_frame_ms"] = Median(first);
    state.counters["save_frame_ms"] = Median(during);
    state.counters["save_p99_ms"] = Quantile(during, 0.99);
    state.counters["save_worst_ms"] = worst;
    state.counters["worst_vs_normal"] = worst / normalMs;
    // The same ratio for the frames without a save: how far the machine's own hiccups reach.
    state.counters["normal_worst_vs_normal"] = normalWorst / normalMs;
    state.counters["save_median_vs_normal"] = Median(during) / normalMs;
    // How many frames of each set pass twice the normal frame: a save that stalls frames has more
    // of them than the frames between saves, which meet the machine's own hiccups alike.
    auto over = [&](const std::vector<double>& v) {
        return double(std::count_if(v.begin(), v.end(), [&](double ms) { return ms > 2 * normalMs; }));
    };
    state.counters["frames_over_2x_during"] = over(during);
    state.counters["frames_over_2x_normal"] = over(normal);
    const double normalCpuMs = Median(normalCpu);
    state.counters["normal_cpu_ms"] = normalCpuMs;
    state.counters["save_worst_cpu_ms"] = *std::max_element(duringCpu.begin(), duringCpu.end());
    state.counters["worst_cpu_vs_normal"] = *std::max_element(duringCpu.begin(), duringCpu.end()) / normalCpuMs;
    state.counters["normal_worst_cpu_vs_normal"] = *std::max_element(normalCpu.begin(), normalCpu.end()) / normalCpuMs;
    state.counters["frames_per_save"] = double(during.size()) / double(writeMs.size());
    state.counters["save_write_ms"] = Median(writeMs);
    state.SetLabel(drawn ? "map test scene drawn at 1280x720" : "map test scene, drawing skipped");
    RenderSystem::Get().SetFrameFilter(nullptr);
}

void BM_LoadGame(benchmark::State& state) { LoadRecordBack(state, *Shared().game, Shared().recordText, 20); }
void BM_RawStoreWrite(benchmark::State& state) { RawStoreWrite(state, Shared().recordText); }
void BM_RawStoreRead(benchmark::State& state) { RawStoreRead(state, Shared().recordText); }
}  // namespace

BENCHMARK(BM_RawStoreWrite)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveGameFramePart)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawStoreRead)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FrameDuringSave)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SharedSlot().reset();
    return 0;
}
