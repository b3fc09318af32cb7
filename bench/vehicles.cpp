// Ten vehicles driving on the full generated map among 200 units, beside the same 200 units
// standing, in the same run: update + physics per 0.02 s frame, median and p95. The cars and tanks
// drive at full speed and turn back every two seconds, so they keep ploughing through the row.
#include <cstdio>
#include <string>
#include <vector>

#include "items/vehicles/driving_controller.h"
#include "unit_scene.h"

namespace {
using namespace unit_scene;
constexpr int kTurnFrames = 100;

struct Figures {
    Timed timed;
    int vehicles = 0;
};

Figures Run(bool withVehicles) {
    Fresh();
    std::vector<Ref<Unit>> units = SpawnRow(200);
    std::vector<DrivingController*> drives;
    if (withVehicles)
        for (int i = 0; i < 10; i++) {
            auto d = BattleManager::Instance->SpamItem(i % 5 < 3 ? "Car" : "Tank", {-27.0f + 6.0f * float(i), 3, 0});
            if (!d || !d->MainScript) continue;
            d->MainScript->OnInit({});
            if (auto* drive = d->Go->GetComponent<DrivingController>()) drives.push_back(drive);
        }
    for (int i = 0; i < 25; i++) Engine::Get().Frame(kFrame);  // the vehicles land
    auto turn = [&](int frame) {
        if (frame % kTurnFrames == 0)
            for (DrivingController* d : drives) d->MoveHorizontal((frame / kTurnFrames) % 2 ? -3.0f : 3.0f);
    };
    return {Measure(units, 600, 50, turn), int(drives.size())};
}
}  // namespace

int main() {
    Figures stand = Run(false), drive = Run(true);
    Engine::Get().Reset();
    std::printf("update + physics per 0.02 s frame, 200 units on the full map, same run\n");
    std::printf("%-26s %10s %8s %8s\n", "scene", "median ms", "p95 ms", "alive");
    std::printf("%-26s %10.3f %8.3f %8d\n", "standing", stand.timed.median, stand.timed.p95, stand.timed.alive);
    std::printf("%-26s %10.3f %8.3f %8d\n", (std::to_string(drive.vehicles) + " vehicles driving").c_str(),
                drive.timed.median, drive.timed.p95, drive.timed.alive);
    std::printf("driving / standing: median %.2f, p95 %.2f\n", drive.timed.median / stand.timed.median,
                drive.timed.p95 / stand.timed.p95);
    return 0;
}
