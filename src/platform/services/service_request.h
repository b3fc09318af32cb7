#pragma once
// Answers of outside services. A request returns at once; its answer arrives later on the main
// thread, at the start of a frame (never inside the call that asked), sets `result` and `isDone`
// and calls `completed`. Routines wait with co_await Until([&r] { return r->isDone; }) (by reference:
// see Until in time/routine.h).
#include <functional>
#include <memory>

template <typename T>
struct ServiceRequest {
    bool isDone = false;
    T result{};  // before isDone: what the service shows while it works
    std::function<void(const T&)> completed;
};
template <typename T> using Request = std::shared_ptr<ServiceRequest<T>>;

namespace Services {
// Runs `fn` at the start of the first frame at least `delay` unscaled seconds from now, and never in
// the current frame.
void Later(float delay, std::function<void()> fn);
// Forgets answers not yet delivered (tests start from here).
void DropPendingAnswers();

template <typename T>
Request<T> Answer(T value, float delay, T shownMeanwhile = T{}) {
    auto r = std::make_shared<ServiceRequest<T>>();
    r->result = std::move(shownMeanwhile);
    Later(delay, [r, value = std::move(value)] {
        r->result = value;
        r->isDone = true;
        if (r->completed) r->completed(r->result);
    });
    return r;
}
}  // namespace Services
