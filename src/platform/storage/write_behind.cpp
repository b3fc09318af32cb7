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
    bool busy = false;   // a job waits or runs
    bool stop = false;   // the writer thread is asked to end
    std::vector<std::string> outcomes;
    int replaced = 0;
    std::thread writer;  // touched by the main thread only
    ~Queue() {
        // A process that ends without closing the store still lets the last write land.
        if (!writer.joinable()) return;
        {
            std::lock_guard lock(m);
            stop = true;
            changed.notify_all();
        }
        writer.join();
    }
};

Queue& Q() {
    static Queue q;
    return q;
}

void Run() {
    onWriter = true;
    Queue& q = Q();
    std::unique_lock lock(q.m);
    for (;;) {
        q.changed.wait(lock, [&] { return q.waiting || q.stop; });
        if (!q.waiting) return;
        Job job = std::move(*q.waiting);
        q.waiting.reset();
        q.runningKeys = job.keys;
        lock.unlock();
        std::string outcome = job.run();
        job = {};  // what the job held goes before the next one starts
        lock.lock();
        q.runningKeys.clear();
        q.outcomes.push_back(std::move(outcome));
        q.busy = q.waiting.has_value();
        q.changed.notify_all();
    }
}
}  // namespace

void Post(Job job) {
    Queue& q = Q();
    // Started once and kept: making a thread costs a frame a fifth of a millisecond.
    if (!q.writer.joinable()) q.writer = std::thread(Run);
    std::lock_guard lock(q.m);
    if (q.waiting) q.replaced++;
    q.waiting = std::move(job);
    q.busy = true;
    q.changed.notify_all();
}

void Wait() {
    Queue& q = Q();
    std::unique_lock lock(q.m);
    q.changed.wait(lock, [&] { return !q.busy; });
}

void Stop() {
    Queue& q = Q();
    Wait();
    if (!q.writer.joinable()) return;
    {
        std::lock_guard lock(q.m);
        q.stop = true;
        q.changed.notify_all();
    }
    q.writer.join();
    std::lock_guard lock(q.m);
    q.stop = false;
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
    return !q.busy;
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
    Stop();
    TakeOutcomes();
});
}  // namespace
}  // namespace WriteBehind
