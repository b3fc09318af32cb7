// The reference sandbox scene (ragdoll_reference.h), stepped through our physics layer and through
// raw Box2D in the same run; 1,500 timed steps after 100 warm-up steps; median and 95th percentile
// per step.
//
// Our layer's step is the engine's fixed step (Physics::Simulate): teleports of moved objects,
// the Box2D step, pose write-back, break checks on every hinge and contact dispatch to a listener
// on every part. Raw Box2D steps the same scene built directly, with group filtering for the
// ragdolls. Both build the same Box2D world in the same order from positions that are exact in
// binary, so the two simulations run step for step alike (the final positions are compared, the
// "alike" column) and the difference is the layer's own work. The two step in turn; the table at
// the end gives medians, 95th percentiles, their ratios and the median of the per-step ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <box2d/box2d.h>

#include "ragdoll_reference.h"
#include "platform/physics/collider.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"

namespace {
using namespace ragdoll_reference;

// ---- through our layer ----

// What a game's body part does with contacts: looks at each new one.
class PartListener : public Component {
public:
    long* contacts = nullptr;
    void OnCollisionBegin(const Collision& c) override { *contacts += c.contactCount(); }
};

class LayerScene {
public:
    explicit LayerScene(int count) {
        Engine::Get().Reset();
        Physics::ResetSettings();
        Physics::SetIterations(8, 3);
        SceneObject* map = SceneObject::Create("Map");
        for (int r = 0; r < kRows; r++)
            for (int c = 0; c < kColumns; c++) {
                SceneObject* b = SceneObject::Create("Block", map->transform());
                b->transform()->SetPosition(Vector3(BlockAt(c, r)));
                b->AddComponent<BoxCollider>()->SetFriction(kFriction);
            }
        for (int i = 0; i < count; i++) AddRagdoll(RagdollAt(i, count));
    }
    ~LayerScene() { Engine::Get().Reset(); }

    void Step(int step) {
        if (step % kBlastEvery == 0) {
            Vector2 at = blasts_.Next();
            for (Collider* c : Physics::OverlapCircleAll(at, kBlastRadius))
                if (RigidBody* rb = c->attachedRigidbody())
                    rb->AddForce(BlastImpulse(at, rb->worldCenterOfMass()), ForceMode::Impulse);
        }
        Physics::Simulate(kDt);
    }

    Ending End() const {
        Ending e;
        for (RigidBody* rb : bodies_) {
            e.awake += rb->IsAwake();
            e.positionSum += double(rb->position().x) + double(rb->position().y);
        }
        return e;
    }

private:
    void AddRagdoll(Vector2 at) {
        // Built inactive and switched on whole, as a template instance is.
        SceneObject* root = SceneObject::Create("Ragdoll");
        root->SetActive(false);
        root->transform()->SetPosition(Vector3(at));
        RigidBody* parts[10];
        std::vector<Collider*> colliders;
        for (int p = 0; p < 10; p++) {
            const PartDef& d = kParts[p];
            SceneObject* o = SceneObject::Create("Part", root->transform());
            o->transform()->SetLocalPosition(Vector3(d.at));
            parts[p] = o->AddComponent<RigidBody>();
            Collider* col;
            if (d.radius > 0) {
                auto* circle = o->AddComponent<CircleCollider>();
                circle->SetRadius(d.radius);
                col = circle;
            } else {
                auto* box = o->AddComponent<BoxCollider>();
                box->SetSize(d.size);
                col = box;
            }
            col->SetFriction(kFriction);
            colliders.push_back(col);
            o->AddComponent<PartListener>()->contacts = &contacts_;
            if (d.parent >= 0) {
                auto* h = o->AddComponent<HingeJoint>();
                h->SetConnectedBody(parts[d.parent]);
                h->SetAnchor(d.pivot - d.at);
                h->SetLimits(-kLimit, kLimit);
                h->SetUseLimits(true);
                // Finite, so every hinge is checked after every step, yet never reached.
                h->SetBreakForce(1e9f);
                h->SetBreakTorque(1e9f);
            }
            bodies_.push_back(parts[p]);
        }
        for (size_t a = 0; a < colliders.size(); a++)
            for (size_t b = a + 1; b < colliders.size(); b++) Physics::IgnoreCollision(colliders[a], colliders[b]);
        root->SetActive(true);
    }
    std::vector<RigidBody*> bodies_;
    BlastPoints blasts_;
    long contacts_ = 0;  // contact points the listeners were told of
};

// ---- the run ----


template <typename Scene> double Timed(Scene& scene, int step) {
    auto t0 = std::chrono::steady_clock::now();
    scene.Step(step);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Row {
    double rawMedian, layerMedian, rawP95, layerP95, stepRatio;
    bool alike;
};
std::map<int, Row> g_rows;

// Both scenes step in turn, so whatever else the machine does falls on both alike; each step's
// pair of times gives a ratio too.
void BM_SandboxScene(benchmark::State& state) {
    int count = int(state.range(0));
    for (auto _ : state) {
        LayerScene layer(count);
        RawScene raw(count);
        std::vector<double> rawMs, layerMs, ratios;
        for (int i = 0; i < kWarmUp + kTimed; i++) {
            bool layerFirst = i % 2;
            double l = 0, r = 0;
            if (layerFirst) l = Timed(layer, i);
            r = Timed(raw, i);
            if (!layerFirst) l = Timed(layer, i);
            if (i < kWarmUp) continue;
            rawMs.push_back(r);
            layerMs.push_back(l);
            ratios.push_back(l / r);
        }
        Ending le = layer.End(), re = raw.End();
        Row row{Percentile(rawMs, 0.5), Percentile(layerMs, 0.5), Percentile(rawMs, 0.95), Percentile(layerMs, 0.95),
                Percentile(ratios, 0.5), le.positionSum == re.positionSum && le.awake == re.awake};
        double total = 0;
        for (double ms : layerMs) total += ms;
        state.SetIterationTime(total / 1000);
        state.counters["raw_median_ms"] = row.rawMedian;
        state.counters["layer_median_ms"] = row.layerMedian;
        state.counters["raw_p95_ms"] = row.rawP95;
        state.counters["layer_p95_ms"] = row.layerP95;
        state.counters["ratio"] = row.layerMedian / row.rawMedian;
        state.counters["awake_at_end"] = le.awake;
        g_rows[count] = row;
    }
}
}  // namespace

BENCHMARK(BM_SandboxScene)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nms per step over %d steps (raw Box2D and our layer stepping in turn)\n", kTimed);
    std::printf("%5s %11s %12s %7s %9s %10s %7s %11s %6s\n", "U", "raw median", "layer median", "ratio", "raw p95",
                "layer p95", "ratio", "step ratio", "alike");
    for (auto& [u, r] : g_rows)
        std::printf("%5d %11.3f %12.3f %7.3f %9.3f %10.3f %7.3f %11.3f %6s\n", u, r.rawMedian, r.layerMedian,
                    r.layerMedian / r.rawMedian, r.rawP95, r.layerP95, r.layerP95 / r.rawP95, r.stepRatio,
                    r.alike ? "yes" : "NO");
    return 0;
}
