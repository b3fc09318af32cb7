// A bomber pass of 20 bombs over the full generated map with 200 units standing under it, beside
// the same 200 units standing with nothing overhead, in the same run: update + physics per 0.02 s
// frame, median and p95, over the 12 s that hold the whole bombing.
#include <cstdio>

#include "items/vehicles/bomber_plane.h"
#include "unit_scene.h"

namespace {
using namespace unit_scene;
constexpr int kFrames = 600, kWarmUp = 50;

Timed Standing() {
    Fresh();
    return Measure(SpawnRow(200), kFrames, kWarmUp);
}

// The pass comes in once the row has settled; `dropped` is how many bombs it let go.
Timed Bombed(int& dropped) {
    Fresh();
    std::vector<Ref<Unit>> units = SpawnRow(200);
    for (int i = 0; i < kWarmUp; i++) Engine::Get().Frame(kFrame);
    auto d = BattleManager::Instance->SpamItem("Bomber", {0, 0, 0});
    Ref<BomberPlane> plane(d ? dynamic_cast<BomberPlane*>(d->MainScript.Get()) : nullptr);
    if (plane) {
        plane->bombTotal = 20;
        plane->OnInit({});  // a flying pass takes its start from the map, not the touch
    }
    Timed t = Measure(units, kFrames, 0);
    dropped = plane ? plane->_bombDroped : 0;
    return t;
}
}  // namespace

int main() {
    Timed stand = Standing();
    int dropped = 0;
    Timed pass = Bombed(dropped);
    Engine::Get().Reset();
    std::printf("update + physics per 0.02 s frame on the full map with 200 units, same run\n");
    std::printf("%-12s %6s %10s %8s %8s %8s\n", "scene", "units", "median ms", "p95 ms", "alive", "bombs");
    std::printf("%-12s %6d %10.3f %8.3f %8d %8s\n", "standing", stand.units, stand.median, stand.p95, stand.alive, "-");
    std::printf("%-12s %6d %10.3f %8.3f %8d %8d\n", "bomber pass", pass.units, pass.median, pass.p95, pass.alive,
                dropped);
    std::printf("hit points lost while timed: standing %.0f, bomber pass %.0f\n", stand.hpLost, pass.hpLost);
    std::printf("bomber pass / standing: median %.2f, p95 %.2f\n", pass.median / stand.median, pass.p95 / stand.p95);
    return 0;
}
