// Ten vehicles driving on the full generated map among 200 units, beside the same 200 units
// standing, in the same run: update + physics per 0.02 s frame, median and p95. The cars and tanks
// drive at full speed and turn back every two seconds, so they keep ploughing through the row.
#include <cstdio>
#include <string>
#include <vector>

#include "items/item_controller.h"
#include "items/vehicles/driving_controller.h"
#include "ragdoll_reference.h"
#include "unit_scene.h"

namespace {
using namespace unit_scene;
constexpr int kFrames = 600, kWarmUp = 50, kTurnFrames = 100;

struct Figures {
    double median = 0, p95 = 0;
    int vehicles = 0;
};

Figures Run(bool withVehicles) {
    Fresh();
    SpawnRow(200);
    std::vector<DrivingController*> drives;
    if (withVehicles)
        for (int i = 0; i < 10; i++) {
            auto d = BattleManager::Instance->SpamItem(i % 5 < 3 ? "Car" : "Tank", {-27.0f + 6.0f * float(i), 3, 0});
            if (!d || !d->MainScript) continue;
            d->MainScript->OnInit({});
            if (auto* drive = d->Go->GetComponent<DrivingController>()) drives.push_back(drive);
        }
    for (int i = 0; i < 25; i++) Engine::Get().Frame(kFrame);  // the vehicles land
    std::vector<double> ms;
    for (int i = 0; i < kWarmUp + kFrames; i++) {
        if (i % kTurnFrames == 0)
            for (DrivingController* d : drives) d->MoveHorizontal((i / kTurnFrames) % 2 ? -3.0f : 3.0f);
        auto t0 = std::chrono::steady_clock::now();
        Engine::Get().Frame(kFrame);
        if (i >= kWarmUp) ms.push_back(Ms(t0));
    }
    return {ragdoll_reference::Percentile(ms, 0.5), ragdoll_reference::Percentile(ms, 0.95), int(drives.size())};
}
}  // namespace

int main() {
    Figures stand = Run(false), drive = Run(true);
    Engine::Get().Reset();
    std::printf("update + physics per 0.02 s frame, 200 units on the full map, same run\n");
    std::printf("%-26s %10s %8s\n", "scene", "median ms", "p95 ms");
    std::printf("%-26s %10.3f %8.3f\n", "standing", stand.median, stand.p95);
    std::printf("%-26s %10.3f %8.3f\n", (std::to_string(drive.vehicles) + " vehicles driving").c_str(), drive.median,
                drive.p95);
    std::printf("driving / standing: median %.2f, p95 %.2f\n", drive.median / stand.median, drive.p95 / stand.p95);
    return 0;
}
