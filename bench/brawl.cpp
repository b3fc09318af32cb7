// 100 units brawling on the full generated map (ten fights of five against five, automatic attack
// on, fists landing) beside 200 units standing, in the same run: update + physics per 0.02 s
// frame, median and p95, and the cost per unit of each.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "unit_scene.h"
#include "units/activity_unit.h"

namespace {
using namespace unit_scene;

Timed Standing() {
    Fresh();
    return Measure(SpawnRow(200));
}

// Ten fights along the map: five of team 1 facing right, five of team 2 facing left, 1 apart.
Timed Brawling() {
    Fresh();
    std::vector<Ref<Unit>> units;
    for (int fight = 0; fight < 10; fight++) {
        float centre = -27 + 6 * float(fight);
        for (int i = 0; i < 10; i++) {
            bool left = i < 5;
            float x = left ? centre - 0.6f - 0.55f * float(4 - i) : centre + 0.6f + 0.55f * float(i - 5);
            Unit* u = SpawnAt(i, x);
            if (!u) continue;
            u->SetTeamID(left ? 1 : 2);
            if (!left) u->Flip(0);
            units.emplace_back(u);
        }
    }
    for (const Ref<Unit>& u : units)
        if (u && u->activityUnit) u->activityUnit->StartAutoAtk();
    return Measure(units);
}
}  // namespace

int main() {
    Timed stand = Standing(), brawl = Brawling();
    Engine::Get().Reset();
    std::printf("update + physics per 0.02 s frame on the full map, same run\n");
    std::printf("%-10s %6s %10s %8s %14s %11s %8s\n", "scene", "units", "median ms", "p95 ms", "median/unit us",
                "p95/unit us", "alive");
    for (auto [name, f] : {std::pair{"standing", stand}, std::pair{"brawling", brawl}})
        std::printf("%-10s %6d %10.3f %8.3f %14.2f %11.2f %8d\n", name, f.units, f.median, f.p95,
                    1000 * f.median / f.units, 1000 * f.p95 / f.units, f.alive);
    std::printf("hit points lost while timed: standing %.0f, brawling %.0f\n", stand.hpLost, brawl.hpLost);
    std::printf("brawl / standing per unit: median %.2f, p95 %.2f (target at most 1.5)\n",
                (brawl.median / brawl.units) / (stand.median / stand.units),
                (brawl.p95 / brawl.units) / (stand.p95 / stand.units));
    return 0;
}
