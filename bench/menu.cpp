// The item menu in the running game (start-up, the age notice, the daily reward, Play, the gift,
// headless at 1920x1080): opening a tab of 60 items beside a tab of 2, the frames from a tap to
// the spawn it makes, and a battle frame with the full menu shown and the interface's share of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "core/config_manager.h"
#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/runtime/script_runner.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/time/frame_profile.h"
#include "platform/time/loop.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/widget_script.h"
#include "platform/widgets/widget_system.h"
#include "registry/battle_manager.h"
#include "ui/screen_main.h"
#include "units/unit.h"

// The physics header and the widgets' name their hit records alike; these two are all this needs.
namespace Physics {
void LoadCollisionMatrix(const nlohmann::ordered_json& settings);
void ResetSettings();
}  // namespace Physics

namespace {
constexpr float kFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

// The game from its first scene to the battle screen, with the gift claimed.
bool StartBattle(std::string& error) {
    static bool installed = false;
    if (!installed) {
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
        auto data = std::filesystem::temp_directory_path() / "sandbox-bench-menu";
        std::filesystem::remove_all(data);
        StoredSettings::Open(data.string());
        Input::Install();
        if (!Renderer::Init({.headless = true, .width = 1920, .height = 1080})) return error = "no target", false;
        RenderSystem::Install();
        WidgetSystem::Install();
        ScriptRunner::SetWidgetHooks({.press = [](const std::string& p, std::string& e) { return Widgets::Press(p, &e); }});
        SceneFiles::Install();
        installed = true;
    }
    StoredSettings::DeleteAll();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "sandbox-bench-menu" / "record.json");
    Engine::Get().Reset();
    Engine::Get().SetDeterministic(true, kFrame, 1);
    Physics::ResetSettings();
    Physics::LoadCollisionMatrix(ProjectSettings::Load().raw);
    World::Get().LoadScene("Bootstrap");
    std::optional<Script> s = ParseScript(
        "wait 3\npress ButtonComfirm\nwait 1.5\npress PopupDaily/Panel/ButtonClaim\nwait 0.8\npress ButtonPlay\n"
        "wait 0.5\npress PopupGift/Panel/ButtonClaim\nframes 5\n",
        "bench", error);
    if (!s) return false;
    ScriptRunner runner(*s);
    while (!runner.done()) {
        Engine::Get().Frame(kFrame);
        if (!runner.Step(error)) return false;
    }
    return ScreenMain::Instance != nullptr || (error = "no battle screen", false);
}

// The BUILDING tab made 60 items long (its eight pieces over and over: duplicates stay).
void SixtyBuildingItems() {
    auto& items = ConfigManager::Instance().memoryConfig["BUILDING"].ConfigItems;
    std::vector<ConfigItem> base = items;
    items.clear();
    for (size_t i = 0; items.size() < 60; i++) items.push_back(base[i % base.size()]);
}

// Opening a tab: its list built through the pools and laid out once, as the next frame shows it.
double OpenTab(ScreenMain* menu, TabType tab) {
    auto t0 = Clock::now();
    menu->SetDataItemList(tab);
    Canvas::ForceUpdateCanvases();
    return Ms(t0);
}

void BM_OpenTab(benchmark::State& state) {
    std::string error;
    if (!StartBattle(error)) return state.SkipWithError(error.c_str());
    SixtyBuildingItems();
    ScreenMain* menu = ScreenMain::Instance.Get();
    double first = OpenTab(menu, TabType::BUILDING);  // the pool makes its 60 buttons once
    double sixty = 0, two = 0;
    int n = 0;
    for (auto _ : state) {
        two += OpenTab(menu, TabType::MATERIAL);
        double t = OpenTab(menu, TabType::BUILDING);
        sixty += t;
        n++;
        state.SetIterationTime(t / 1000);
    }
    state.counters["sixty_items_ms"] = sixty / n;
    state.counters["two_items_ms"] = two / n;
    state.counters["ratio_to_two"] = sixty / two;
    state.counters["first_open_ms"] = first;
    state.counters["buttons"] = double(menu->dataTaps.size());
    // Each opening also returns the other tab's buttons to the pool.
    state.SetLabel("BUILDING with 60 items from the pool vs MATERIAL with 2, build + one layout");
    ConfigManager::Instance().ReadAllConfigs();
}
BENCHMARK(BM_OpenTab)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// Frames from the tap's first frame to the frame that draws the new unit (the tap itself spans two:
// finger down, finger up).
void BM_TapToSpawnFrames(benchmark::State& state) {
    std::string error;
    if (!StartBattle(error)) return state.SkipWithError(error.c_str());
    ScreenMain::Instance->OpenUnitList("UNIT");
    Camera* cam = BattleManager::Instance->CamBattle.Get();
    double frames = 0, worst = 0;
    int n = 0;
    float x = -20;  // along the sky under the top buttons
    for (auto _ : state) {
        size_t before = BattleManager::Instance->units.size();
        Vector3 at = cam->WorldToScreenPoint({x, 2, 0});
        x += 2.5f;
        Input::Script::Tap({at.x, at.y});
        int f = 0;
        while (BattleManager::Instance->units.size() == before && f < 30) {
            Engine::Get().Frame(kFrame);  // the spawn is drawn at the end of the frame that makes it
            f++;
        }
        frames += f;
        worst = std::max(worst, double(f));
        n++;
        for (int i = 0; i < 10; i++) Engine::Get().Frame(kFrame);
        state.SetIterationTime(f * kFrame);
    }
    state.counters["frames_to_spawn"] = frames / n;
    state.counters["worst_frames"] = worst;
    state.counters["tap_frames"] = 2;
    state.SetLabel("UNIT tab, Human, a tap in the sky");
}
BENCHMARK(BM_TapToSpawnFrames)->Iterations(10)->UseManualTime();

// A battle frame with the whole menu up (the unit list open, five units on the map) and what the
// interface takes of it; beside it the same battle with the menu and tool bars hidden.
void BattleFrame(benchmark::State& state, bool menuShown) {
    std::string error;
    if (!StartBattle(error)) return state.SkipWithError(error.c_str());
    ScreenMain::Instance->OpenUnitList("UNIT");
    if (!menuShown) ScreenMain::Instance->HidenList();
    for (int i = 0; i < 5; i++) BattleManager::Instance->SpamUnit("Human", {float(i * 4 - 10), 4, 0})->MainScript->InitAwake();
    for (int i = 0; i < 60; i++) Engine::Get().Frame(kFrame);
    double harness = 0;
    int n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Engine::Get().Frame(kFrame);
        double t = Ms(t0);
        harness += t;
        n++;
        state.SetIterationTime(t / 1000);
    }
    FrameSample p = FrameProfile::Get().Average(std::min(n, FrameProfile::kHistory));
    state.counters["frame_ms"] = harness / n;
    state.counters["profile_frame_ms"] = p.frameMs;
    for (int i = 0; i < kFrameParts; i++)
        state.counters[std::string(FramePartName(FramePart(i))) + "_ms"] = p.partMs[size_t(i)];
    state.counters["interface_share"] = p.frameMs > 0 ? p.part(FramePart::Interface) / p.frameMs : 0;
    state.SetLabel(menuShown ? "1920x1080 headless, unit list shown, 5 units" : "the same with the menu hidden");
}
void BM_BattleFrameWithMenu(benchmark::State& state) { BattleFrame(state, true); }
void BM_BattleFrameMenuHidden(benchmark::State& state) { BattleFrame(state, false); }
BENCHMARK(BM_BattleFrameWithMenu)->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameMenuHidden)->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
