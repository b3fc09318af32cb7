// Ten miniguns held on fire along the ground of the full generated map into a row of 100 units,
// beside the same 100 units standing, in the same run: update + physics per 0.02 s frame, median
// and p95; then the pool's cost of one trigger bullet handed out and taken back.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "items/activity_item.h"
#include "items/item_controller.h"
#include "items/firearms/shooter.h"
#include "pools/game_object_extension.h"
#include "ragdoll_reference.h"
#include "unit_scene.h"

namespace {
using namespace unit_scene;
constexpr int kFrames = 500, kWarmUp = 50, kChurn = 20000;

struct Figures {
    double median = 0, p95 = 0;
    int shots = 0;
};

Figures Measure(const std::vector<ActivityItem*>& guns) {
    std::vector<double> ms;
    Figures f;
    for (int i = 0; i < kWarmUp + kFrames; i++) {
        auto t0 = std::chrono::steady_clock::now();
        for (ActivityItem* g : guns) g->HoldShoot();
        Engine::Get().Frame(kFrame);
        if (i >= kWarmUp) ms.push_back(Ms(t0));
    }
    f.median = ragdoll_reference::Percentile(ms, 0.5);
    f.p95 = ragdoll_reference::Percentile(ms, 0.95);
    return f;
}

Figures Firing(bool withGuns) {
    Fresh();
    SpawnRow(100);
    std::vector<ActivityItem*> guns;
    int shots = 0;
    if (withGuns)
        for (int i = 0; i < 10; i++) {
            auto d = BattleManager::Instance->SpamItem("Minigun", {-28.0f + 6.0f * float(i), 3.5f, 0});
            auto* item = d ? dynamic_cast<ItemController*>(d->MainScript.Get()) : nullptr;
            if (!item) continue;
            item->OnInit({});
            ActivityItem* a = item->Activity();
            Shooter* s = item->GetComponent<Shooter>();
            if (!a || !s) continue;
            a->RateReload = 0.04f;  // the panel's hold pace: 25 shots a second a gun
            s->OnShooted.AddListener([&shots] { shots++; });
            guns.push_back(a);
        }
    for (int i = 0; i < 25; i++) Engine::Get().Frame(kFrame);  // the guns land
    Figures f = Measure(guns);
    f.shots = shots;
    return f;
}

double ChurnMicros() {
    auto slug = Template::Load("Slug");
    std::vector<SceneObject*> out;
    for (int i = 0; i < 64; i++) out.push_back(GameObjectExtension::Spawn(slug, {0, 20, 0}));
    for (SceneObject* o : out) GameObjectExtension::Despawn(o);  // the pool holds them now
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kChurn; i++) GameObjectExtension::Despawn(GameObjectExtension::Spawn(slug, {0, 20, 0}));
    return 1000 * Ms(t0) / kChurn;
}
}  // namespace

int main() {
    Figures stand = Firing(false), fire = Firing(true);
    double churn = ChurnMicros();
    Engine::Get().Reset();
    std::printf("update + physics per 0.02 s frame, 100 units on the full map, same run\n");
    std::printf("%-22s %10s %8s %8s\n", "scene", "median ms", "p95 ms", "shots");
    std::printf("%-22s %10.3f %8.3f %8d\n", "standing", stand.median, stand.p95, stand.shots);
    std::printf("%-22s %10.3f %8.3f %8d\n", "10 miniguns on fire", fire.median, fire.p95, fire.shots);
    std::printf("firing / standing: median %.2f, p95 %.2f (target at most 2)\n", fire.median / stand.median,
                fire.p95 / stand.p95);
    std::printf("pool churn per trigger bullet (spawn + despawn): %.2f us\n", churn);
    return 0;
}
