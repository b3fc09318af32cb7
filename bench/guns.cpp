// Ten miniguns held on fire along the ground of the full generated map into a row of 100 units,
// beside the same 100 units standing, in the same run: update + physics per 0.02 s frame, median
// and p95, and the heap allocations per frame; then the pool's cost of one trigger bullet handed
// out and taken back, and the allocations it makes once the pool is warm.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "items/activity_item.h"
#include "items/item_controller.h"
#include "items/firearms/shooter.h"
#include "pools/game_object_extension.h"
#include "ragdoll_reference.h"
#include "unit_scene.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Every heap allocation of the program is counted (the game runs on one thread).
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using namespace unit_scene;
constexpr int kFrames = 500, kWarmUp = 50, kSettle = 100, kChurn = 20000;

struct Figures {
    double median = 0, p95 = 0, worst = 0, worstSettled = 0;
    double allocationsPerFrame = 0;
    int shots = 0;
};

struct Churn {
    double micros = 0, allocations = 0;
};

Figures Measure(const std::vector<ActivityItem*>& guns) {
    std::vector<double> ms;
    ms.reserve(kFrames);
    Figures f;
    long long allocated = 0;
    for (int i = 0; i < kWarmUp + kFrames; i++) {
        long long a0 = allocations.load();
        auto t0 = std::chrono::steady_clock::now();
        for (ActivityItem* g : guns) g->HoldShoot();
        Engine::Get().Frame(kFrame);
        if (i < kWarmUp) continue;
        ms.push_back(Ms(t0));
        allocated += allocations.load() - a0;
    }
    f.median = ragdoll_reference::Percentile(ms, 0.5);
    f.p95 = ragdoll_reference::Percentile(ms, 0.95);
    f.worst = *std::max_element(ms.begin(), ms.end());
    // Once the pools of tracers and impact effects have grown to what the fire keeps in flight
    // (the fire starts with the warm-up: these frames come after its third second).
    f.worstSettled = *std::max_element(ms.begin() + kSettle, ms.end());
    f.allocationsPerFrame = double(allocated) / kFrames;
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
            s->OnShooted.AddListener([&shots] { shots++; });
            guns.push_back(a);
        }
    for (int i = 0; i < 25; i++) Engine::Get().Frame(kFrame);  // the guns land
    int before = shots;
    Figures f = Measure(guns);
    f.shots = shots - before;
    return f;
}

Churn MeasureChurn() {
    auto slug = Template::Load("Slug");
    std::vector<SceneObject*> out;
    for (int i = 0; i < 64; i++) out.push_back(GameObjectExtension::Spawn(slug, {0, 20, 0}));
    for (SceneObject* o : out) GameObjectExtension::Despawn(o);  // the pool holds them now
    long long a0 = allocations.load();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kChurn; i++) GameObjectExtension::Despawn(GameObjectExtension::Spawn(slug, {0, 20, 0}));
    return {1000 * Ms(t0) / kChurn, double(allocations.load() - a0) / kChurn};
}
}  // namespace

int main() {
    Figures stand = Firing(false), fire = Firing(true);
    Churn churn = MeasureChurn();
    Engine::Get().Reset();
    std::printf("update + physics per 0.02 s frame, 100 units on the full map, %d frames, same run\n", kFrames);
    std::printf("%-22s %10s %8s %9s %14s %8s %14s\n", "scene", "median ms", "p95 ms", "worst ms",
                "worst after 3 s", "shots", "allocs/frame");
    for (const auto& [name, f] : {std::pair{"standing", stand}, std::pair{"10 miniguns on fire", fire}})
        std::printf("%-22s %10.3f %8.3f %9.3f %14.3f %8d %14.1f\n", name, f.median, f.p95, f.worst, f.worstSettled,
                    f.shots, f.allocationsPerFrame);
    std::printf("firing / standing: median %.2f, p95 %.2f; worst firing frame / standing p95 %.2f, after 3 s %.2f "
                "(target at most 2)\n",
                fire.median / stand.median, fire.p95 / stand.p95, fire.worst / stand.p95, fire.worstSettled / stand.p95);
    if (fire.shots > 0)
        std::printf("allocations per shot beyond standing: %.2f\n",
                    (fire.allocationsPerFrame - stand.allocationsPerFrame) * kFrames / fire.shots);
    std::printf("pool churn per trigger bullet (spawn + despawn): %.2f us, %.3f allocations\n", churn.micros,
                churn.allocations);
    return 0;
}
