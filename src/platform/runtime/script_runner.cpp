/*
 * Plays a parsed script by starting commands between frames and holding until each has had its
 * effect. Step first counts off a frame, returns if something still holds the run, and otherwise
 * starts commands through Begin until one of them holds. A hold is a frame count, a game-time
 * deadline or a gesture still being played by the input script; Waiting combines the three.
 * MayTakePicture predicts the next Step without changing anything, so its rules must stay in line
 * with Step and Begin.
 */
#include "platform/runtime/script_runner.h"

#include <cmath>

#include "platform/assets/json_asset.h"
#include "platform/assets/template.h"
#include "platform/base/log.h"
#include "platform/input/input_script.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/runtime/live_call.h"
#include "platform/runtime/state_dump.h"
#include "platform/time/time.h"

namespace {
// Shared by all runners and empty until set; Begin tests each hook before calling it.
ScriptRunner::WidgetHooks& Hooks() {
    static ScriptRunner::WidgetHooks h;
    return h;
}

// Without a main camera the world point is used as a screen point unchanged.
Vector2 WorldToScreen(Vector2 world) {
    Camera* cam = Camera::main();
    if (!cam) return world;
    Vector3 s = cam->WorldToScreenPoint(Vector3(world.x, world.y, 0));
    return {s.x, s.y};
}
}  // namespace

void ScriptRunner::SetWidgetHooks(WidgetHooks h) { Hooks() = std::move(h); }

// waitUntil_ is not cleared after a wait; it simply stops holding once game time reaches it.
bool ScriptRunner::Waiting() const {
    if (waitInput_ && !Input::Script::Idle()) return true;
    if (waitFrames_ > 0) return true;
    return Time::time < waitUntil_;
}

bool ScriptRunner::MayTakePicture(bool orEnd) const {
    // Step counts a frame off first, then resumes only when nothing holds it.
    if (waiting_ && (waitFrames_ > 1 || (waitInput_ && !Input::Script::Idle()) || Time::time < waitUntil_)) return false;
    // Looks ahead over the commands the next Step could run back to back. Verbs not known to hold
    // are passed over, so the answer errs towards yes.
    for (size_t i = next_; i < script_.commands.size(); i++) {
        const ScriptCommand& c = script_.commands[i];
        if (c.verb == "screenshot") return true;
        // Commands that surely hold the run for at least a frame end the look-ahead.
        static const char* const gestures[] = {"tap", "tap-world", "hold", "drag", "stroke", "key", "press", "type", "slide"};
        // A zero count or duration does not hold, so the scan goes on past it.
        bool holds = (c.verb == "frames" || c.verb == "wait") && c.Num(0) > 0;
        for (const char* g : gestures) holds |= c.verb == g;
        if (holds) return false;
    }
    return orEnd;
}

bool ScriptRunner::Step(std::string& error) {
    // With "frames 3" the count falls to 0 in the third Step after the one that began it, and that
    // same Step starts the next command.
    if (waitFrames_ > 0) waitFrames_--;
    // True only when a wait alone holds the run; a gesture or a frame count is not subject to the
    // pause limit.
    bool onGameTime = waiting_ && waitFrames_ == 0 && !waitInput_ && Time::time < waitUntil_;
    if (onGameTime && Time::timeScale <= 0) {
        // Measured in unscaled time, since game time does not move here. -1 means no standstill is
        // being timed.
        if (stoppedSince_ < 0) stoppedSince_ = Time::unscaledTime;
        if (Time::unscaledTime - stoppedSince_ > StoppedWaitLimit) {
            error = script_.file + ":" + std::to_string(waitLine_) +
                    ": wait: game time has stood still for 10 s (the game is paused); use frames to wait while paused";
            return false;
        }
    } else {
        // Any Step that is not stalled restarts the measurement, so separate short pauses do not
        // add up.
        stoppedSince_ = -1;
    }
    if (waiting_ && Waiting()) return true;
    waiting_ = false;
    waitInput_ = false;
    // Runs commands that take no time back to back; stops at the first that needs frames.
    while (next_ < script_.commands.size() && !waiting_) {
        // next_ moves on before the command starts, so done() also needs waiting_ to tell whether
        // the last one has finished.
        const ScriptCommand& c = script_.commands[next_++];
        if (!Begin(c, error)) {
            error = script_.file + ":" + std::to_string(c.line) + ": " + c.verb + ": " + error;
            return false;
        }
        // Asks what Begin actually left behind: "wait 0" sets a deadline that is already reached,
        // so the loop continues in this Step.
        waiting_ = Waiting();
    }
    return true;
}

// Starts one command and sets the hold it needs, if any. A command that sets none, such as spawn,
// call or a game verb, lets the next one start in the same Step. On failure it gives only the
// reason; Step adds file, line and verb.
bool ScriptRunner::Begin(const ScriptCommand& c, std::string& error) {
    const std::string& v = c.verb;
    auto gesture = [&] { waitInput_ = true; };
    if (v == "wait") {
        waitUntil_ = Time::time + c.Num(0);
        // Remembered because next_ has already moved past this command when the pause error is
        // reported.
        waitLine_ = c.line;
    } else if (v == "frames") {
        // The cast loses nothing: parsing accepted only whole, non-negative counts of at most a
        // million.
        waitFrames_ = int(c.Num(0));
    } else if (v == "tap") {
        Input::Script::Tap({c.Num(0), c.Num(1)});
        gesture();
    } else if (v == "tap-world") {
        Input::Script::Tap(WorldToScreen({c.Num(0), c.Num(1)}));
        gesture();
    } else if (v == "hold") {
        Input::Script::Hold({c.Num(0), c.Num(1)}, c.Num(2));
        gesture();
    } else if (v == "drag") {
        Input::Script::Drag({c.Num(0), c.Num(1)}, {c.Num(2), c.Num(3)}, c.args.size() > 4 ? c.Num(4) : 0.3f);
        gesture();
    } else if (v == "stroke") {
        std::vector<Vector2> pts;
        // Starts at 1 to skip the duration, then takes x and y two at a time.
        for (size_t i = 1; i + 1 < c.args.size(); i += 2) pts.push_back({c.Num(i), c.Num(i + 1)});
        Input::Script::Stroke(pts, c.Num(0));
        gesture();
    } else if (v == "key") {
        Input::Script::Key(c.args[0]);
        gesture();
    } else if (v == "press") {
        // The comma operator sets the error first and then returns false; the same form is used
        // below.
        if (!Hooks().press) return error = "no interface toolkit in this build", false;
        if (!Hooks().press(c.args[0], error)) return false;
        // Holds for one frame, so the game can react to the click before the next command.
        waitFrames_ = 1;
    } else if (v == "type") {
        if (!Hooks().type) return error = "no interface toolkit in this build", false;
        if (!Hooks().type(c.args[0], c.args[1], error)) return false;
        waitFrames_ = 1;
    } else if (v == "slide") {
        if (!Hooks().slide) return error = "no interface toolkit in this build", false;
        if (!Hooks().slide(c.args[0], c.Num(1), error)) return false;
        waitFrames_ = 1;
    } else if (v == "spawn") {
        try {
            auto t = Template::Load(c.args[0]);
            t->Instantiate(Vector3(c.Num(1), c.Num(2), 0), c.args.size() > 3 ? c.Num(3) : 0.0f);
        } catch (const std::exception& e) {
            return error = e.what(), false;
        }
    } else if (v == "call") {
        // call [TARGET] Type.Method [ARG]: TARGET ("#3", "item#0") picks the object.
        bool chosen = LiveCall::IsTarget(c.args[0]);
        // Index of Type.Method. In "call #3 Type.Method 5", m is 1 and the argument is args[2];
        // without a target, m is 0 and it is args[1].
        size_t m = chosen ? 1 : 0;
        if (c.args.size() <= m) return error = "call " + c.args[0] + " needs Type.Method", false;
        // The shape allows three arguments for the form with a target, so three without one must
        // be refused here.
        if (c.args.size() > m + 2) return error = "call takes one argument after Type.Method", false;
        Json arg;
        bool hasArg = c.args.size() > m + 1;
        if (hasArg) {
            try {
                // Text that fails to parse falls through to the catch and is passed on as a
                // string, so quotes around a word are not needed.
                arg = ParseBoundedJson(c.args[m + 1]);
            } catch (const std::exception&) {
                arg = c.args[m + 1];  // a bare word is a string
            }
        }
        if (chosen) {
            SceneObject* target = LiveCall::ResolveTarget(c.args[0], error);
            if (!target || !LiveCall::CallOn(target, c.args[m], hasArg ? &arg : nullptr, error)) return false;
        } else if (!LiveCall::Call(c.args[m], hasArg ? &arg : nullptr, error)) {
            return false;
        }
    } else if (v == "screenshot") {
        if (!RenderSystem::Get().SaveScreenshot(c.args[0])) return error = "cannot save " + c.args[0], false;
        Log::Info("screenshot: " + c.args[0]);
    } else if (v == "dump") {
        if (!StateDump::Write(c.args[0], &error)) return false;
    } else if (v == "log") {
        Log::Info(c.args[0]);
    } else if (v == "camera") {
        Camera* cam = Camera::main();
        if (!cam) return error = "no main camera", false;
        // Written as !(size > 0) so that NaN is refused as well.
        if (!(c.Num(2) > 0) || !std::isfinite(c.Num(0)) || !std::isfinite(c.Num(1)) || !std::isfinite(c.Num(2)))
            return error = "the camera needs a finite point and a size above 0", false;
        // Keeps the camera's own z, as the script gives only x and y.
        cam->transform()->SetPosition({c.Num(0), c.Num(1), cam->transform()->position().z});
        cam->orthographicSize = c.Num(2);
    } else if (const ScriptVerb* game = FindScriptVerb(v)) {
        if (!game->run(c, error)) return false;
    } else {
        return error = "unknown command", false;
    }
    return true;
}
