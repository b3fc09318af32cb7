#pragma once
// Timing a settled scene of units frame by frame, as the unit benchmarks do: a warm-up, then
// update + physics of every 0.02 s frame, its median and p95, and what the units went through
// while timed (still alive, hit points lost).
#include <algorithm>
#include <functional>
#include <vector>

#include "ragdoll_reference.h"
#include "unit_scene.h"

namespace unit_scene {
constexpr int kFrames = 600, kWarmUp = 50;

struct Figures {
    double median = 0, p95 = 0;
    int units = 0, alive = 0;
    float hpLost = 0;
};

inline float TotalHp(const std::vector<Ref<Unit>>& units) {
    float hp = 0;
    for (const Ref<Unit>& u : units)
        if (u) hp += std::max(0.0f, u->currentHp);
    return hp;
}

// startTimed runs once after the warm-up, just before the first timed frame.
inline Figures Measure(const std::vector<Ref<Unit>>& units, const std::function<void()>& startTimed = {}) {
    for (int i = 0; i < kWarmUp; i++) Engine::Get().Frame(kFrame);
    if (startTimed) startTimed();
    float hp = TotalHp(units);
    std::vector<double> ms;
    for (int i = 0; i < kFrames; i++) {
        auto t0 = std::chrono::steady_clock::now();
        Engine::Get().Frame(kFrame);
        ms.push_back(Ms(t0));
    }
    Figures f{ragdoll_reference::Percentile(ms, 0.5), ragdoll_reference::Percentile(ms, 0.95), int(units.size())};
    for (const Ref<Unit>& u : units) f.alive += u && !u->isDeath;
    f.hpLost = hp - TotalHp(units);
    return f;
}

// 200 units standing in an even row over the map: the figure the other scenes are set beside.
inline Figures Standing() {
    Fresh();
    return Measure(SpawnRow(200));
}
}  // namespace unit_scene
