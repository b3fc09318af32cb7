#include "platform/storage/write_behind.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/base/resets.h"

namespace WriteBehind {
namespace {
thread_local bool onWriter = false;

struct Queue {
    std::mutex m;
    std::condition_variable changed;
    std::optional<Job> waiting;
    std::vector<std::string> runningKeys;
    bool active = false;  // the writer thread has work or is about to end
    std::vector<std::string> outcomes;
    int replaced = 0;
    std::thread writer;  // touched by the main thread only
};

Queue& Q() {
    static Queue q;
    return q;
}

void Run() {
    onWriter = true;
    Queue& q = Q();
    std::unique_lock lock(q.m);
    while (q.waiting) {
        Job job = std::move(*q.waiting);
        q.waiting.reset();
        q.runningKeys = job.keys;
        lock.unlock();
        std::string outcome = job.run();
        job = {};  // what the job held goes before the next one starts
        lock.lock();
        q.runningKeys.clear();
        q.outcomes.push_back(std::move(outcome));
    }
    q.active = false;
    q.changed.notify_all();
}
}  // namespace

void Post(Job job) {
    Queue& q = Q();
    std::unique_lock lock(q.m);
    if (q.waiting) q.replaced++;
    q.waiting = std::move(job);
    if (q.active) return;
    q.active = true;
    lock.unlock();
    // The previous thread has finished its last job; joining it costs nothing.
    if (q.writer.joinable()) q.writer.join();
    q.writer = std::thread(Run);
}

void Wait() {
    Queue& q = Q();
    {
        std::unique_lock lock(q.m);
        q.changed.wait(lock, [&] { return !q.active; });
    }
    if (q.writer.joinable()) q.writer.join();
}

bool Writes(const std::string& key) {
    Queue& q = Q();
    std::lock_guard lock(q.m);
    auto has = [&](const std::vector<std::string>& keys) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    return has(q.runningKeys) || (q.waiting && has(q.waiting->keys));
}

bool Idle() {
    Queue& q = Q();
    std::lock_guard lock(q.m);
    return !q.active;
}

std::vector<std::string> TakeOutcomes() {
    Queue& q = Q();
    std::lock_guard lock(q.m);
    return std::exchange(q.outcomes, {});
}

bool OnWriterThread() { return onWriter; }

int Replaced() {
    Queue& q = Q();
    std::lock_guard lock(q.m);
    return q.replaced;
}

namespace {
// A fresh process has no writes in flight, and no outcomes for a controller that is not there.
[[maybe_unused]] const bool kResetJoined = Resets::Join("writes behind", [] {
    Wait();
    TakeOutcomes();
});
}  // namespace
}  // namespace WriteBehind
