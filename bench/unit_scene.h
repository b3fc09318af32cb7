#pragma once
// The full generated map of the map test scene with units on it, as the unit benchmarks set it
// up: a fresh deterministic engine, the scene laid out and settled, units spawned through the
// registry as a player's spawns are. Frames are 0.02 s, one physics step each.
#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "ragdoll_reference.h"
#include "registry/battle_manager.h"
#include "units/unit.h"

namespace unit_scene {
constexpr float kFrame = 0.02f;
// The humanoids and the wolf take turns along the row. The giant is left out (a crowd of giants
// does not fit the map), and so is the demon, whose touch kills its neighbours.
inline const char* const kCodes[] = {"Human", "Soldier", "Zombie", "Knight", "Skeleton",
                                     "Ninja", "Robot",   "Alien",  "Mummy",  "Wolf"};

inline void Fresh() {
    Engine::Get().Reset();
    Engine::Get().SetDeterministic(true, kFrame, 9);
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    ProjectSettings::Load();
    Physics::LoadCollisionMatrix(ProjectSettings::Current().raw);
    SceneFiles::Install();
    World::Get().LoadScene("MapTest");
    for (int i = 0; i < 100; i++) Engine::Get().Frame(kFrame);  // laid out, spawned, settled
}

// One unit of kCodes[index] at a world point, set up as a player's spawn; null when it failed.
inline Unit* SpawnAt(int index, float x, float y = 2.5f) {
    auto d = BattleManager::Instance->SpamUnit(kCodes[size_t(index) % std::size(kCodes)], {x, y, 0});
    if (!d) return nullptr;
    d->MainScript->InitAwake();
    return d->MainScript.Get();
}

// `count` units in an even row over the map.
inline std::vector<Ref<Unit>> SpawnRow(int count) {
    std::vector<Ref<Unit>> units;
    for (int i = 0; i < count; i++)
        if (Unit* u = SpawnAt(i, -29.5f + 59.0f * (float(i) + 0.5f) / float(count))) units.emplace_back(u);
    return units;
}

inline double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// What a timed stretch of frames cost and what the units lost in it.
struct Timed {
    double median = 0, p95 = 0;  // update + physics per frame, ms
    int units = 0, alive = 0;
    float hpLost = 0;
};

inline float TotalHp(const std::vector<Ref<Unit>>& units) {
    float hp = 0;
    for (const Ref<Unit>& u : units)
        if (u) hp += std::max(0.0f, u->currentHp);
    return hp;
}

// `frames` frames timed one by one after `warmUp` untimed ones; `before`, when given, runs untimed
// ahead of every frame with its number (the warm-up's first is 0).
inline Timed Measure(const std::vector<Ref<Unit>>& units, int frames = 600, int warmUp = 50,
                     const std::function<void(int)>& before = {}) {
    for (int i = 0; i < warmUp; i++) {
        if (before) before(i);
        Engine::Get().Frame(kFrame);
    }
    float hp = TotalHp(units);
    std::vector<double> ms;
    for (int i = 0; i < frames; i++) {
        if (before) before(warmUp + i);
        auto t0 = std::chrono::steady_clock::now();
        Engine::Get().Frame(kFrame);
        ms.push_back(Ms(t0));
    }
    Timed t{ragdoll_reference::Percentile(ms, 0.5), ragdoll_reference::Percentile(ms, 0.95), int(units.size())};
    for (const Ref<Unit>& u : units) t.alive += u && !u->isDeath;
    t.hpLost = hp - TotalHp(units);
    return t;
}
}  // namespace unit_scene
