#include "platform/services/service_request.h"

#include <vector>

#include "platform/time/loop.h"
#include "platform/time/time.h"

namespace {

struct Pending {
    float remaining;
    std::function<void()> fn;
};

std::vector<Pending>& Queue() {
    static std::vector<Pending> q;
    return q;
}

class AnswerSystem : public EngineSystem {
public:
    void OnFrameBegin() override {
        // Everything queued was asked before this frame began: its time counts from this frame on.
        std::vector<std::function<void()>> due;
        auto& q = Queue();
        for (auto& p : q) p.remaining -= Time::unscaledDeltaTime;
        for (auto it = q.begin(); it != q.end();) {
            if (it->remaining <= 1e-6f) {
                due.push_back(std::move(it->fn));
                it = q.erase(it);
            } else {
                ++it;
            }
        }
        // An answer may ask again: the new request waits for a later frame.
        for (auto& fn : due) fn();
    }
};

}  // namespace

namespace Services {

void Later(float delay, std::function<void()> fn) {
    static AnswerSystem system;
    Engine::Get().AddSystem(&system);
    Queue().push_back({delay, std::move(fn)});
}

void DropPendingAnswers() { Queue().clear(); }

}  // namespace Services
