// 20 ropes of 50 nodes swinging on the full generated map, each from a fixed point in the sky
// with a crate at its end, beside 200 units standing, in the same run: update + physics per
// 0.02 s frame, median and p95.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "items/ropes/rope_script.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "ragdoll_reference.h"
#include "unit_scene.h"

namespace {
using namespace unit_scene;
constexpr int kFrames = 600, kWarmUp = 50, kRopes = 20, kNodes = 50;

struct Figures {
    double median = 0, p95 = 0;
    int things = 0;
    size_t nodes = 0;
    float lowest = 13;  // the lowest crate at the end
};

Figures Measure(int things) {
    for (int i = 0; i < kWarmUp; i++) Engine::Get().Frame(kFrame);
    std::vector<double> ms;
    for (int i = 0; i < kFrames; i++) {
        auto t0 = std::chrono::steady_clock::now();
        Engine::Get().Frame(kFrame);
        ms.push_back(Ms(t0));
    }
    return {ragdoll_reference::Percentile(ms, 0.5), ragdoll_reference::Percentile(ms, 0.95), things};
}

Figures Standing() {
    Fresh();
    return Measure(int(SpawnRow(200).size()));
}

Collider* Box(Vector2 at, bool body) {
    SceneObject* o = SceneObject::Create(body ? "Crate" : "Hook");
    o->transform()->SetPosition({at.x, at.y, 0});
    if (body) o->AddComponent<RigidBody>();
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize({0.4f, 0.4f});
    return c;
}

// Each rope starts out level with its hook, so it swings down through the others' paths.
Figures Swinging() {
    Fresh();
    float length = 0.2f * (kNodes + 2);  // n - 2 = 50 nodes
    std::vector<Ref<RopeScript>> ropes;
    for (int i = 0; i < kRopes; i++) {
        float x = -29 + 2.9f * float(i);
        Collider* hook = Box({x, 13}, false);
        Collider* crate = Box({x + length, 13}, true);
        auto d = BattleManager::Instance->SpamItem("Rope", {x, 13, 0});
        if (!d) continue;
        auto* rope = d->Go->GetComponent<RopeScript>();
        if (rope && rope->Init(RopeHold::At(hook, {x, 13}), RopeHold::At(crate, {x + length, 13}), 0.2f))
            ropes.emplace_back(rope);
    }
    Figures f = Measure(0);
    for (const Ref<RopeScript>& r : ropes)
        if (r && r->built()) {
            f.things++;
            f.nodes += r->node.size() - 2;
            if (RigidBody* end = r->node.front().Get()) f.lowest = std::min(f.lowest, end->transform()->position().y);
        }
    return f;
}
}  // namespace

int main() {
    Figures stand = Standing(), ropes = Swinging();
    Engine::Get().Reset();
    std::printf("update + physics per 0.02 s frame on the full map, same run\n");
    std::printf("%-22s %10s %8s\n", "scene", "median ms", "p95 ms");
    std::printf("%-22s %10.3f %8.3f\n", "200 units standing", stand.median, stand.p95);
    std::printf("%-22s %10.3f %8.3f\n", "20 ropes of 50 nodes", ropes.median, ropes.p95);
    std::printf("ropes still whole after the run: %d of %d, their nodes: %zu, lowest crate at y = %.2f (hooks at 13)\n",
                ropes.things, kRopes, ropes.nodes, ropes.lowest);
    std::printf("ropes / standing units: median %.2f, p95 %.2f\n", ropes.median / stand.median, ropes.p95 / stand.p95);
    return 0;
}
