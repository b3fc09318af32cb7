/*
 * Keeps a list of started coroutines and resumes each when its wait is over. Start puts a
 * coroutine on the list and runs it to its first wait. The awaiter writes what it waits for into a
 * State shared by the whole chain of nested routines, and Tick reads it back. Stopping during a
 * tick only sets the done flag. Sweep destroys the frames once g_ticking is back to zero, because
 * a running coroutine must not be destroyed under itself.
 */
#include "platform/time/routine.h"

#include <exception>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

using routine_detail::State;
using routine_detail::WaitKind;

namespace {
struct Entry {
    Routine::Handle root;
    std::shared_ptr<State> state;
    Ref<Component> owner;
    uint32_t epoch = 0;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> e;
    return e;
}
int g_ticking = 0;

// Destroying the root frame runs the destructors of its locals, including a nested Routine it is
// awaiting.
void Kill(Entry& e) {
    if (e.root) e.root.destroy();
    e.root = {};
    e.state->done = true;
}

bool OwnerGone(const Entry& e) {
    Component* c = e.owner.Get();
    // The epoch catches an owner that was disabled and enabled again between two ticks: it is
    // active now, yet the routine still ends.
    return !c || !c->isActiveAndEnabled() || c->activationEpoch() != e.epoch;
}

bool Due(const State& s, RoutinePhase phase) {
    // Keeps a wait begun in this frame from ending in it, so Wait(0) lasts until the next frame.
    // EndOfFrame and Until skip this test and may end in the frame they began.
    bool later = Time::frameCount > s.suspendFrame;
    switch (s.wait) {
        case WaitKind::EndOfFrame: return phase == RoutinePhase::EndOfFrame;
        case WaitKind::NextFrame: return phase == RoutinePhase::AfterUpdate && later;
        case WaitKind::Seconds: return phase == RoutinePhase::AfterUpdate && later && Time::time >= s.wakeAt;
        case WaitKind::Realtime:
            return phase == RoutinePhase::AfterUpdate && later && Time::realtimeSinceStartup >= s.wakeAt;
        case WaitKind::Until: return phase == RoutinePhase::AfterUpdate && s.until && s.until();
        case WaitKind::None: return phase == RoutinePhase::AfterUpdate;
    }
    return false;
}

void Resume(State& s) {
    // Cleared before resuming, since the coroutine fills these same fields at its next wait,
    // before resume returns.
    s.wait = WaitKind::None;
    s.until = nullptr;
    std::coroutine_handle<> h = s.current;
    s.current = {};
    if (h) h.resume();
}

void Sweep() {
    if (g_ticking) return;
    auto& v = Entries();
    std::erase_if(v, [](Entry& e) {
        if (e.state->done && e.root) Kill(e);
        return !e.root;
    });
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
    // The state is shared with the callers, so a failure in a nested routine ends the whole chain:
    // the final awaiter sees done and does not continue the caller.
    if (state) state->done = true;
}

void routine_detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    State* s = h.promise().state.get();
    if (!s) return;
    // In a nested routine h is the inner coroutine, so the next resume goes there and not to the
    // root.
    s->current = h;
    s->wait = kind;
    // Between frames the count has already moved on: the next frame is the one after this count.
    s->suspendFrame = World::Get().inFrame() ? Time::frameCount : Time::frameCount - 1;
    s->until = std::move(until);
    if (kind == WaitKind::Seconds) s->wakeAt = Time::time + seconds;
    if (kind == WaitKind::Realtime) s->wakeAt = Time::realtimeSinceStartup + seconds;
}

routine_detail::WaitAwaiter Wait(float seconds) { return {WaitKind::Seconds, seconds, nullptr}; }
routine_detail::WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::Realtime, seconds, nullptr}; }
routine_detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, nullptr}; }
routine_detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, nullptr}; }
routine_detail::WaitAwaiter Until(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }

namespace Routines {

RoutineHandle Start(Component* owner, Routine r) {
    if (!r.valid()) return {};
    // Here r still owns the coroutine, and its destructor frees it without running it.
    if (!owner || !owner->isActiveAndEnabled()) {
        Log::Warning("a routine was started on an inactive owner and does not run");
        return {};
    }
    Entry e;
    e.root = r.Release();
    e.state = std::make_shared<State>();
    e.owner.Reset(owner);
    e.epoch = owner->activationEpoch();
    // Must be set before the first resume, as the awaiters find the wait fields through the
    // promise.
    e.root.promise().state = e.state;
    e.state->current = e.root;
    RoutineHandle handle{e.state};
    // The entry is moved into the list, which may reallocate while the routine runs and starts
    // others, so a separate pointer is kept.
    auto state = e.state;
    Entries().push_back(std::move(e));
    // Runs at once up to its first wait.
    g_ticking++;
    Resume(*state);
    g_ticking--;
    Sweep();
    return handle;
}

void Stop(const RoutineHandle& h) {
    auto s = h.state.lock();
    if (!s) return;
    for (auto& e : Entries())
        if (e.state == s && e.root) {
            if (g_ticking) s->done = true;  // swept once the tick is over
            else Kill(e);
        }
    Sweep();
}

void StopAll(Component* owner) {
    for (auto& e : Entries())
        if (e.owner.Get() == owner) e.state->done = true;
    Sweep();
}

void StopAll() {
    for (auto& e : Entries()) e.state->done = true;
    Sweep();
}

void Tick(RoutinePhase phase) {
    auto& v = Entries();
    g_ticking++;
    // Routines started during the tick wait for the next one.
    size_t n = v.size();
    for (size_t i = 0; i < n; i++) {
        if (v[i].state->done || !v[i].root) continue;
        if (OwnerGone(v[i])) {
            v[i].state->done = true;
            continue;
        }
        if (!Due(*v[i].state, phase)) continue;
        std::shared_ptr<State> s = v[i].state;
        Resume(*s);
    }
    g_ticking--;
    Sweep();
}

size_t RunningCount() {
    size_t n = 0;
    for (auto& e : Entries())
        if (!e.state->done) n++;
    return n;
}

}  // namespace Routines
