// A bomber pass of 20 bombs over the full generated map with 200 units standing under it, beside
// the same 200 units standing with nothing overhead, in the same run: update + physics per 0.02 s
// frame, median and p95, over the 12 s that hold the whole bombing.
#include <cstdio>

#include "frame_figures.h"
#include "items/vehicles/bomber_plane.h"

namespace {
using namespace unit_scene;

struct Pass {
    Figures f;
    int dropped = 0;
};

Pass Bombed() {
    Fresh();
    Pass pass;
    std::vector<Ref<Unit>> units = SpawnRow(200);
    Ref<BomberPlane> plane;
    pass.f = Measure(units, [&] {
        auto d = BattleManager::Instance->SpamItem("Bomber", {0, 0, 0});
        auto* p = d ? dynamic_cast<BomberPlane*>(d->MainScript.Get()) : nullptr;
        if (!p) return;
        p->bombTotal = 20;
        p->OnInit({});  // a flying pass takes its start from the map, not the touch
        plane.Reset(p);
    });
    if (plane) pass.dropped = plane->_bombDroped;
    return pass;
}
}  // namespace

int main() {
    Figures stand = Standing();
    Pass pass = Bombed();
    Engine::Get().Reset();
    std::printf("update + physics per 0.02 s frame on the full map with 200 units, same run\n");
    std::printf("%-14s %6s %10s %8s %8s %8s\n", "scene", "units", "median ms", "p95 ms", "alive", "bombs");
    std::printf("%-14s %6d %10.3f %8.3f %8d %8s\n", "standing", stand.units, stand.median, stand.p95, stand.alive, "-");
    std::printf("%-14s %6d %10.3f %8.3f %8d %8d\n", "bomber pass", pass.f.units, pass.f.median, pass.f.p95,
                pass.f.alive, pass.dropped);
    std::printf("hit points lost while timed: standing %.0f, bomber pass %.0f\n", stand.hpLost, pass.f.hpLost);
    std::printf("bomber pass / standing: median %.2f, p95 %.2f\n", pass.f.median / stand.median,
                pass.f.p95 / stand.p95);
    return 0;
}
