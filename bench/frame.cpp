// Whole frames as the sandbox runs them (update, physics, drawing into a headless target, the
// interface and the frame-time overlay) during a TNT chain on the map test scene. The harness
// times every frame with its own clock; the counters beside it are the frame profile's, the
// figures the overlay shows, over the same 30 frames of the chain.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/runtime/frame_overlay.h"
#include "platform/runtime/options.h"
#include "platform/runtime/script_runner.h"
#include "platform/scene/world.h"
#include "platform/time/frame_profile.h"
#include "platform/time/loop.h"
#include "platform/time/time.h"
#include "platform/widgets/widget_system.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kChainFrames = 30;  // the script's frames between the set-off and the dump

Script ChainScript() {
    std::ifstream in(std::string(SANDBOX_SOURCE_ASSETS) + "/../bench/tnt_chain.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Script> s = ParseScript(text.str(), "tnt_chain.txt", error);
    if (!s) throw std::runtime_error(error);
    // The dump is the sandbox run's; here the counters say it.
    std::erase_if(s->commands, [](const ScriptCommand& c) { return c.verb == "dump"; });
    return *s;
}

void BM_TntChainFrame(benchmark::State& state) {
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    Input::Install();
    if (!Renderer::Init({.headless = true, .width = 1280, .height = 720})) {
        state.SkipWithError("no headless target");
        return;
    }
    Input::SetScreenSize(1280, 720);
    RenderSystem::Install();
    WidgetSystem::Install();
    FrameOverlay::Install();
    SceneFiles::Install();
    Script script = ChainScript();
    double harnessMs = 0;
    FrameSample profile;
    for (auto _ : state) {
        Engine::Get().Reset();
        Engine::Get().SetDeterministic(true, kFrame, 1);
        Physics::ResetSettings();
        Physics::LoadCollisionMatrix(ProjectSettings::Load().raw);
        World::Get().LoadScene("MapTest");
        ScriptRunner runner(script);
        std::vector<double> frames;
        std::string error;
        while (!runner.done()) {
            // A seeded run's clock, as the sandbox keeps it: ids made from the time come out alike.
            Clock::SetOverride(DefaultClock().AddSeconds(Time::realtimeSinceStartup));
            auto t0 = std::chrono::steady_clock::now();
            Engine::Get().Frame(kFrame);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (!runner.Step(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        // The chain's frames: the last ones the script ran.
        double sum = 0;
        for (size_t i = frames.size() - kChainFrames; i < frames.size(); i++) sum += frames[i];
        harnessMs = sum / kChainFrames;
        profile = FrameProfile::Get().Average(kChainFrames);
        state.SetIterationTime(harnessMs / 1000);
    }
    state.counters["harness_ms"] = harnessMs;
    state.counters["profile_frame_ms"] = profile.frameMs;
    double parts = 0;
    for (int i = 0; i < kFrameParts; i++) {
        state.counters[std::string(FramePartName(FramePart(i))) + "_ms"] = profile.partMs[size_t(i)];
        parts += profile.partMs[size_t(i)];
    }
    state.counters["parts_sum_ms"] = parts;
    state.counters["bodies"] = profile.bodies;
    state.counters["contacts"] = profile.contacts;
    state.counters["sprites"] = profile.spritesDrawn;
    state.SetLabel("map test scene, 1280x720 headless, 30 frames into a TNT chain; per frame");
    FrameOverlay::Uninstall();
    Clock::SetOverride(std::nullopt);
    Engine::Get().Reset();
    Renderer::Shutdown();
}
// One run a process: a second one in the same process meets a slightly different chain (object ids
// and pools go on from the first), while a fresh process plays exactly the sandbox run's frames.
BENCHMARK(BM_TntChainFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
