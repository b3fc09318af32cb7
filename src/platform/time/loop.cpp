/*
 * Runs one frame: clocks move first, then fixed steps catch up with scaled time, then updates,
 * routines, tweens, destruction and rendering follow. The registered systems are called between
 * these phases in the order they were added. Clear shares its teardown between both resets and
 * leaves the system list alone.
 */
#include "platform/time/loop.h"

#include <algorithm>

#include "platform/base/random.h"
#include "platform/base/resets.h"
#include "platform/time/frame_profile.h"
#include "platform/scene/world.h"
#include "platform/time/routine.h"
#include "platform/time/time.h"
#include "platform/time/tween.h"

Engine& Engine::Get() {
    static Engine e;
    return e;
}

void Engine::AddSystem(EngineSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Engine::RemoveSystem(EngineSystem* s) { std::erase(systems_, s); }

void Engine::SetDeterministic(bool on, float frameStep, uint64_t seed) {
    deterministic_ = on;
    frameStep_ = frameStep;
    if (on) Random::InitState(seed);
}

void Engine::Reset() { Clear(false); }

void Engine::ResetDevice() { Clear(true); }

void Engine::Clear(bool device) {
    // Objects go first: their OnDestroy hooks still find the state they leave.
    World::Reset();
    Routines::StopAll();
    Tweens::KillAll(false);
    Time::Reset();
    FrameProfile::Get().Reset();
    fixedAccumulator_ = 0;
    Resets::RunAll(device);
}

void Engine::Frame(float realDelta) {
    FrameProfile::Get().BeginFrame();
    World& w = World::Get();
    // With the default limit a 2 second hitch moves the game by 0.3333 seconds, while
    // realtimeSinceStartup below still gains the full 2.
    float dt = deterministic_ ? frameStep_ : std::clamp(realDelta, 0.0f, maxDeltaTime);
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup += deterministic_ ? dt : std::max(0.0f, realDelta);
    w.SetInFrame(true);
    w.SetClock(Time::time);

    for (size_t i = 0; i < systems_.size(); i++) systems_[i]->OnFrameBegin();
    w.RunStarts();

    fixedAccumulator_ += Time::deltaTime;
    int steps = 0;
    float frameDelta = Time::deltaTime;
    // The small tolerance keeps rounding from putting off a step that is due. At 1/60 second
    // frames and 0.02 steps, the first frame runs none and the second runs one, leaving about
    // 0.0133.
    while (fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime && steps < maxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        steps++;
        Time::inFixedStep = true;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        w.RunFixedUpdate();
        for (size_t i = 0; i < systems_.size(); i++) systems_[i]->OnFixedStep(Time::fixedDeltaTime);
        Time::inFixedStep = false;
        Time::deltaTime = frameDelta;
        w.RunStarts();
    }
    // Drops the backlog after the cap: 0.3333 seconds less 8 steps of 0.02 leaves 0.1733, cut to
    // 0.02, so one step is due next frame.
    if (steps == maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, double(Time::fixedDeltaTime));

    w.RunUpdate();
    Routines::Tick(RoutinePhase::AfterUpdate);
    Tweens::Tick();
    w.RunLateUpdate();
    Routines::Tick(RoutinePhase::EndOfFrame);
    w.FlushDestroyQueue(Time::time);
    w.SetInFrame(false);
    w.ProcessPendingLoads();
    for (size_t i = 0; i < systems_.size(); i++) systems_[i]->OnFrameEnd();
    for (size_t i = 0; i < systems_.size(); i++) systems_[i]->OnRender();
    // Rises after the hooks, so the whole frame sees one number, which routine waits compare
    // against.
    Time::frameCount++;
    FrameProfile::Get().EndFrame();
}
