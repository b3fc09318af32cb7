// 20 tesla coils zapping a crowd of 200 units on the full generated map, beside the same 200
// units standing, in the same run: update + physics per 0.02 s frame, median and p95, and the
// cost of the zapped crowd as a ratio of the standing one.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "items/machines/machine_tesla_coil.h"
#include "platform/physics/rigid_body.h"
#include "unit_scene.h"

namespace {
using namespace unit_scene;
constexpr int kCoils = 20, kUnits = 200;

// The coils hang in a row over the crowd's heads, held where they are, and are switched on as
// they come (their templates are authored on).
void HangCoils() {
    for (int i = 0; i < kCoils; i++) {
        auto d = BattleManager::Instance->SpamItemTapped("TeslaCoil", {-28.5f + 3.0f * float(i), 3.5f, 0});
        if (!d) continue;
        if (auto* body = d->Go->GetComponent<RigidBody>()) body->SetConstraints(RigidBodyConstraints::FreezeAll);
    }
}
}  // namespace

int main() {
    Fresh();
    Timed stand = Measure(SpawnRow(kUnits));
    Fresh();
    std::vector<Ref<Unit>> crowd = SpawnRow(kUnits);
    HangCoils();
    Timed zapped = Measure(crowd);
    Engine::Get().Reset();
    std::printf("update + physics per 0.02 s frame on the full map, %d units, same run\n", kUnits);
    std::printf("%-22s %10s %8s %8s %14s\n", "scene", "median ms", "p95 ms", "alive", "hp lost timed");
    std::printf("%-22s %10.3f %8.3f %8d %14.0f\n", "standing", stand.median, stand.p95, stand.alive, stand.hpLost);
    std::printf("%-22s %10.3f %8.3f %8d %14.0f\n", "20 tesla coils zapping", zapped.median, zapped.p95, zapped.alive,
                zapped.hpLost);
    std::printf("zapped / standing: median %.2f, p95 %.2f\n", zapped.median / stand.median, zapped.p95 / stand.p95);
    return 0;
}
