#pragma once
// Routines: C++20 coroutines owned by a component, resumed on the main thread by the loop.
//
//   Routine Blink(SpriteRenderer* s) {
//       for (;;) { s->enabled = !s->enabled; co_await Wait(0.5f); }
//   }
//   Routines::Start(this, Blink(sprite));
//
// A routine runs at once up to its first wait. It stops when its owner is disabled or destroyed.
// A routine may co_await another Routine, which then runs to its end before the caller goes on.
#include <coroutine>
#include <functional>
#include <memory>

#include "platform/scene/object.h"

enum class RoutinePhase { AfterUpdate, EndOfFrame };

namespace routine_detail {
enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until };
struct State {
    std::coroutine_handle<> current;  // the innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    int suspendFrame = 0;
    std::function<bool()> until;
    bool done = false;
};
}  // namespace routine_detail

class Routine {
public:
    struct promise_type {
        std::shared_ptr<routine_detail::State> state;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                // A failed or stopped routine does not hand control back to its caller.
                if (p.continuation && !(p.state && p.state->done)) return p.continuation;
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() { Destroy(); }
    bool valid() const { return bool(h_); }
    Handle handle() const { return h_; }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine runs it inside the caller.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <typename P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) {
        auto& p = h_.promise();
        p.state = caller.promise().state;
        p.continuation = caller;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Handle to a started routine, to stop it early.
struct RoutineHandle {
    std::weak_ptr<routine_detail::State> state;
    bool running() const {
        auto s = state.lock();
        return s && !s->done;
    }
};

namespace routine_detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Scaled seconds (a wait of 0 still lasts until the next frame).
routine_detail::WaitAwaiter Wait(float seconds);
// Unscaled seconds: runs on while the game is paused.
routine_detail::WaitAwaiter WaitRealtime(float seconds);
routine_detail::WaitAwaiter NextFrame();
routine_detail::WaitAwaiter EndOfFrame();
// GCC 12 destroys a lambda written inside a co_await twice: capture by reference
// (co_await Until([&r] { return r->isDone; })) or name the wait first (auto w = Until(...); co_await w;).
routine_detail::WaitAwaiter Until(std::function<bool()> pred);

namespace Routines {
RoutineHandle Start(Component* owner, Routine r);
void Stop(const RoutineHandle& h);
void StopAll(Component* owner);
void StopAll();
void Tick(RoutinePhase phase);
size_t RunningCount();
}  // namespace Routines
