/*
 * Carries one session from start to exit code. Run settles the data and asset folders, reads the
 * script, services and project settings, opens the render target and installs the systems on it,
 * then loads a scene and loops. Inputs are checked before a window opens, so a bad one ends the
 * run early with 2. After the loop the end screenshots, the recording and the state dump are
 * written while the world and renderer still stand, and only then is everything taken down.
 */
#include "platform/runtime/app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/audio/audio.h"
#include "platform/base/datetime.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/runtime/application.h"
#include "platform/runtime/frame_overlay.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/runtime/script_runner.h"
#include "platform/runtime/session_record.h"
#include "platform/runtime/state_dump.h"
#include "platform/scene/world.h"
#include "platform/services/stand_in_services.h"
#include "platform/storage/safe_file.h"
#include "platform/storage/settings.h"
#include "platform/time/loop.h"
#include "platform/time/time.h"
#include "platform/widgets/widget_script.h"
#include "platform/widgets/widget_system.h"

namespace fs = std::filesystem;

namespace {
// An empty variable counts as unset. XDG_DATA_HOME=/d gives /d/sandbox; without it HOME=/h gives
// /h/.local/share/sandbox; with neither, the folder is relative to the working folder.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "sandbox").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share/sandbox").string();
    return "sandbox-data";
}

// False only when the offscreen target fails too. Run goes on reading o.headless, not what was
// opened, so a run that fell back to offscreen keeps a window run's pacing and draws every frame.
bool OpenTarget(const AppOptions& o) {
    if (!o.headless && Renderer::Init({.headless = false, .width = o.width, .height = o.height, .title = "Sandbox"}))
        return true;
    if (!o.headless) Log::Warning("no window could be opened; drawing offscreen instead");
    return Renderer::Init({.headless = true, .width = o.width, .height = o.height});
}

// Pumps window events into input; false once the player closed the window.
bool PumpEvents() {
    SDL_Event e;
    bool open = true;
    // The queue is drained even after a quit event, so input still gets the rest.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Refreshed first, because the next line hands the renderer's size on to input.
            Renderer::Get().RefreshSize();
            Input::SetScreenSize(Renderer::Get().width(), Renderer::Get().height());
        }
        Input::HandleEvent(e);
    }
    return open;
}
// A static inside a function is built on first use, so SetListing works even from another file's
// static initializer.
App::Listing& TheListing() {
    static App::Listing listing;
    return listing;
}
}  // namespace

void App::SetListing(Listing listing) { TheListing() = std::move(listing); }

int App::Run(const AppOptions& o, const std::string& argv0) {
    std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    std::error_code ec;
    // The folder has to exist before the log opens in it. With ec given, a failure is reported
    // there instead of thrown.
    fs::create_directories(dataDir, ec);
    Log::OpenFile((fs::path(dataDir) / "sandbox.log").string());

    // A folder named by --assets is taken or refused; the search by Locate runs only when none was
    // named.
    if (!o.assets.empty()) {
        if (!fs::is_directory(o.assets)) {
            Log::Error("--assets: no folder at " + o.assets);
            return 2;
        }
        Resources::SetRoot(o.assets);
    } else if (!Resources::Locate(argv0, SANDBOX_SOURCE_ASSETS)) {
        Log::Error("no assets/ folder found beside the binary or the working folder; use --assets");
        return 2;
    }
    // Answered before settings, script or window are opened. The text goes to stdout alone, so it
    // can be piped; a reason for failing goes to the log and stderr.
    if (o.list) {
        std::string text, error;
        if (!TheListing()) error = "this build has nothing to list";
        else if (TheListing()(text, error)) return std::fputs(text.c_str(), stdout) >= 0 ? 0 : 1;
        Log::Error("--list: " + error);
        std::fprintf(stderr, "--list: %s\n", error.c_str());
        return 2;
    }
    StoredSettings::Open(dataDir);

    std::optional<Script> script;
    if (!o.script.empty()) {
        std::error_code fileEc;
        std::ifstream in;
        // Some platforms let a stream open a folder and then read nothing from it, which would
        // pass for an empty script, so only a regular file is opened.
        if (fs::is_regular_file(o.script, fileEc)) in.open(o.script, std::ios::binary);
        if (!in.is_open()) {
            Log::Error("--script: no readable script file at " + o.script);
            return 2;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        script = ParseScript(text, o.script, error);
        if (!script) {
            Log::Error(error);
            return 2;
        }
    }
    try {
        StandInServices::Get().Configure(ServiceSettings::Parse(o.services, ServiceSettings{}));
        StandInServices::Get().SetAnalyticsFile((fs::path(dataDir) / "analytics.jsonl").string());
        // The sections are given as functions, so the analytics and audio records are read when a
        // section is asked for, not now.
        StateDump::AddSection("analytics", [] { return Json(StandInServices::Get().analytics()); });
        StateDump::AddSection("audio", [] { return Audio::RecordJson(); });
        StandInServices::Get().SetPhotosFolder(o.photos.empty() ? (fs::path(dataDir) / "Photos").string() : o.photos);
    } catch (const std::exception& e) {
        Log::Error(std::string("--services: ") + e.what());
        return 2;
    }

    ProjectSettingsInfo project;
    try {
        project = ProjectSettings::Load();
        Physics::LoadCollisionMatrix(project.raw);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return 2;
    }

    // Headless runs always step a fixed frame; a seed also fixes every random source.
    // A recorded session steps fixed frames too, so its script replays frame for frame.
    bool deterministic = o.headless || o.seed.has_value() || !o.record.empty();
    // Without --seed the seed comes from random_device, so a plain headless run steps fixed frames
    // but its seed changes from run to run.
    uint64_t seed = o.seed ? *o.seed : std::random_device{}();
    Engine::Get().SetDeterministic(deterministic, 1.0f / 60.0f, seed);
    // A seeded run also reads one fixed clock, so saved times and ids come out alike.
    std::optional<DateTime> clockStart = o.clock;
    // An explicit --clock wins over the default one. With neither a clock nor a seed the optional
    // stays empty, and the loop never sets the clock.
    if (!clockStart && o.seed) clockStart = DefaultClock();
    Clock::SetOverride(clockStart);

    Input::Install();
    if (!OpenTarget(o)) {
        Log::Error("no render target could be opened");
        return 2;
    }
    // Read back from the renderer, since the size obtained may differ from the one asked for.
    Input::SetScreenSize(Renderer::Get().width(), Renderer::Get().height());
    RenderSystem::Install();
    WidgetSystem::Install();
    FrameOverlay::Install();
    ScriptRunner::SetWidgetHooks(
        {.press = [](const std::string& path, std::string& error) { return Widgets::Press(path, &error); },
         .type = [](const std::string& path, const std::string& text, std::string& error) {
             return Widgets::TypeInto(path, text, &error);
         },
         .slide = [](const std::string& path, float value, std::string& error) {
             return Widgets::Slide(path, value, &error);
         }});
    Audio::Open(o.headless);
    SceneFiles::Install();

    std::string scene = o.scene.empty() ? project.startScene : o.scene;
    try {
        World::Get().LoadScene(scene);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return 2;
    }

    int maxFrames = o.frames;
    // With no limit and no script nothing would end a headless run, so it gets 300 frames, 5
    // seconds at 1/60. With a script the count stays negative and the script's end stops the loop.
    if (maxFrames < 0 && o.seconds < 0 && o.headless && !script) maxFrames = 300;
    std::optional<ScriptRunner> runner;
    // The script is moved out here; `script` must not be read for its content afterwards.
    if (script) runner.emplace(std::move(*script));
    std::optional<SessionRecord> record;
    if (!o.record.empty()) record.emplace();

    // Exit codes: 2 when the run cannot start (arguments, inputs), 1 when it started and
    // something it was asked for failed (a script command, a screenshot, the dump), 0 otherwise.
    int exitCode = 0;
    // A failed screenshot marks the exit code but does not stop the run.
    auto saveScreenshot = [&](const std::string& path) {
        if (RenderSystem::Get().SaveScreenshot(path)) Log::Info("screenshot: " + path);
        else exitCode = 1;
    };
    // Drops a quit asked for before this point, even one from the scene's loading, so the loop
    // does not end at once.
    Application::Reset();
    int frame = 0;
    if (o.headless && !o.drawEveryFrame) {
        // Nobody sees a headless frame but through a screenshot: only frames that give one are drawn.
        bool atEnd = std::any_of(o.screenshots.begin(), o.screenshots.end(), [](auto& s) { return s.frame < 0; });
        // The filter holds references to locals of Run, so it has to be taken off again before Run
        // returns.
        RenderSystem::Get().SetFrameFilter([&o, &frame, &runner, &maxFrames, atEnd] {
            for (auto& s : o.screenshots)
                if (s.frame == frame) return true;
            // With neither limit set, the last frame cannot be told ahead, so the runner is asked
            // whether a closing picture may be due.
            bool untimed = maxFrames < 0 && o.seconds < 0;
            // Mirrors the loop's own exit tests and must change with them. With maxFrames 300,
            // frame 299 is the last, since 299 + 1 >= 300.
            bool last = (maxFrames >= 0 && frame + 1 >= maxFrames) || (o.seconds > 0 && Time::time >= o.seconds);
            if (atEnd && last) return true;
            return runner && runner->MayTakePicture(atEnd && untimed);
        });
    }
    // Taken after loading, so the first frame's dt does not include the time spent on the scene.
    auto last = std::chrono::steady_clock::now();
    for (;; frame++) {
        // Tested before the frame runs, so a limit of 3 runs frames 0, 1 and 2.
        if (maxFrames >= 0 && frame >= maxFrames) break;
        if (o.seconds > 0 && Time::time >= o.seconds) break;
        // A finished script ends the run only when no limit was given; otherwise the run goes on
        // to its limit.
        if (runner && runner->done() && maxFrames < 0 && o.seconds < 0) break;
        if (!PumpEvents() || Application::QuitRequested()) break;
        // Worked out anew from the start time each frame, so rounding does not add up, and set
        // before the frame so its updates read it.
        if (clockStart) Clock::SetOverride(clockStart->AddSeconds(Time::realtimeSinceStartup));
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        try {
            Engine::Get().Frame(dt);
        } catch (const std::exception& e) {
            // Leaves the loop but not Run: the closing screenshots, recording and dump below are
            // still attempted.
            Log::Error(std::string("frame failed: ") + e.what());
            exitCode = 1;
            break;
        }
        if (record) record->Sample(frame);
        // Taken before the script steps, so the picture of a frame does not show what this step's
        // commands change.
        for (auto& s : o.screenshots)
            if (s.frame == frame) saveScreenshot(s.path);
        if (runner) {
            std::string error;
            if (!runner->Step(error)) {
                Log::Error(error);
                exitCode = 1;
                break;
            }
        }
        // Sleeps off what is left of the frame. At a target of 50 the budget is 20 ms; after 12 ms
        // of work it waits about 8. A rate of 0 or below means no pacing here.
        if (!o.headless && Time::targetFrameRate > 0) {
            float budget = 1.0f / float(Time::targetFrameRate);
            float spent = std::chrono::duration<float>(std::chrono::steady_clock::now() - now).count();
            if (spent < budget) SDL_Delay(Uint32((budget - spent) * 1000));
        }
    }
    // A negative frame stands for the end of the run; the filter above lets the last frame be
    // drawn for these.
    for (auto& s : o.screenshots)
        if (s.frame < 0) saveScreenshot(s.path);
    if (record) {
        std::string why;
        if (SafeFile::Write(o.record, record->Script(), &why)) {
            Log::Info("recorded the session: " + o.record);
        } else {
            Log::Error("--record: " + why);
            exitCode = 1;
        }
    }
    if (!o.dumpState.empty()) {
        std::string error;
        if (!StateDump::Write(o.dumpState, &error)) {
            Log::Error(error);
            // An earlier failure keeps its code.
            exitCode = exitCode ? exitCode : 1;
        }
    }
    // The overlay goes first, as it has to be taken off both the engine and the render system; the
    // renderer is shut down last.
    FrameOverlay::Uninstall();
    RenderSystem::Get().SetFrameFilter(nullptr);
    Engine::Get().Reset();
    Clock::SetOverride(std::nullopt);
    StoredSettings::Close();
    Audio::Close();
    Renderer::Shutdown();
    return exitCode;
}
