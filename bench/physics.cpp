// The reference sandbox scene, stepped through our physics layer and through raw Box2D in the same
// run: 1,200 static 1 x 1 blocks (60 columns x 20 rows, top row at y = 0, centred on x = 0) and U
// ragdolls of 10 bodies joined by 9 hinges limited to +-45 degrees, whose parts do not collide
// with each other, spread over x -25..25, y 2..10. Every 60 steps an explosion pushes every body
// within 4 units of a random point near the ground. Steps of 0.02 s with 8 velocity and 3 position
// iterations; 1,500 timed steps after 100 warm-up steps; median and 95th percentile per step.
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

#include "platform/physics/collider.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"

namespace {
constexpr float kDt = 0.02f;
constexpr int kWarmUp = 100, kTimed = 1500, kBlastEvery = 60;
constexpr float kBlastRadius = 4, kBlastImpulse = 6, kFriction = 0.4f, kAngularDrag = 0.05f, kLimit = 45;
constexpr int kColumns = 60, kRows = 20;

// A ragdoll in its own frame (torso centre at the origin). Hinges sit at `pivot`, joining a part
// to its `parent`.
struct PartDef {
    Vector2 at;
    float radius;  // > 0: a circle
    Vector2 size;
    int parent;
    Vector2 pivot;
};
const PartDef kParts[10] = {
    {{0, 0}, 0, {0.5f, 0.8f}, -1, {}},                             // torso
    {{0, 0.625f}, 0.25f, {}, 0, {0, 0.375f}},                      // head
    {{-0.3125f, 0.1875f}, 0, {0.15f, 0.4f}, 0, {-0.3125f, 0.375f}},  // upper arms
    {{0.3125f, 0.1875f}, 0, {0.15f, 0.4f}, 0, {0.3125f, 0.375f}},
    {{-0.3125f, -0.1875f}, 0, {0.15f, 0.4f}, 2, {-0.3125f, 0}},      // lower arms
    {{0.3125f, -0.1875f}, 0, {0.15f, 0.4f}, 3, {0.3125f, 0}},
    {{-0.125f, -0.625f}, 0, {0.18f, 0.45f}, 0, {-0.125f, -0.375f}},   // upper legs
    {{0.125f, -0.625f}, 0, {0.18f, 0.45f}, 0, {0.125f, -0.375f}},
    {{-0.125f, -1.0625f}, 0, {0.18f, 0.45f}, 6, {-0.125f, -0.8125f}},  // lower legs
    {{0.125f, -1.0625f}, 0, {0.18f, 0.45f}, 7, {0.125f, -0.8125f}},
};

Vector2 BlockAt(int column, int row) { return {float(column) - (kColumns - 1) * 0.5f, -float(row)}; }

// Ragdolls on a grid: up to 50 to a row across x -25..25, rows 2.5 apart from y = 2 up.
Vector2 RagdollAt(int i, int count) {
    int columns = std::min(count, 50);
    int c = i % columns, r = i / columns;
    float x = -25 + (float(c) + 0.5f) * 50.0f / float(columns);
    return {x, 2 + 2.5f * float(r)};
}

struct BlastPoints {
    std::mt19937 rng{20240611};
    Vector2 Next() {
        std::uniform_real_distribution<float> x(-25, 25), y(0.5f, 1.5f);
        float px = x(rng);
        return {px, y(rng)};
    }
};

// Push away from the blast, fading to nothing at its edge.
Vector2 BlastImpulse(Vector2 center, Vector2 body) {
    Vector2 d = body - center;
    float r = d.Magnitude();
    if (r >= kBlastRadius || r < 1e-5f) return {};
    return d / r * (kBlastImpulse * (1 - r / kBlastRadius));
}

// What a run ends with: equal in both modes while they run alike.
struct Ending {
    int awake = 0;
    double positionSum = 0;
};

b2PolygonShape Box(Vector2 size) {
    // As the layer builds a box: its four corners.
    Vector2 h = size * 0.5f;
    b2Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    b2PolygonShape s;
    s.Set(corners, 4);
    return s;
}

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

// ---- raw Box2D ----

class RawScene {
public:
    explicit RawScene(int count) : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
        b2PolygonShape block = Box({1, 1});
        b2FixtureDef fd;
        fd.friction = kFriction;
        fd.shape = &block;
        for (int r = 0; r < kRows; r++)
            for (int c = 0; c < kColumns; c++) Body(b2_staticBody, BlockAt(c, r))->CreateFixture(&fd);
        for (int i = 0; i < count; i++) AddRagdoll(RagdollAt(i, count), int16(-(i + 1)));
        query_.circle.m_radius = kBlastRadius;
    }

    void Step(int step) {
        if (step % kBlastEvery == 0) {
            Vector2 at = blasts_.Next();
            query_.circle.m_p.Set(at.x, at.y);
            query_.hit.clear();
            b2AABB box;
            box.lowerBound.Set(at.x - kBlastRadius, at.y - kBlastRadius);
            box.upperBound.Set(at.x + kBlastRadius, at.y + kBlastRadius);
            world_->QueryAABB(&query_, box);
            for (b2Body* b : query_.hit) {
                Vector2 imp = BlastImpulse(at, {b->GetWorldCenter().x, b->GetWorldCenter().y});
                b->ApplyLinearImpulseToCenter(b2Vec2(imp.x, imp.y), true);
            }
        }
        world_->Step(kDt, 8, 3);
    }

    Ending End() const {
        Ending e;
        for (b2Body* b : bodies_) {
            e.awake += b->IsAwake();
            e.positionSum += double(b->GetPosition().x) + double(b->GetPosition().y);
        }
        return e;
    }

private:
    b2Body* Body(b2BodyType type, Vector2 at) {
        b2BodyDef d;
        d.type = type;
        d.position.Set(at.x, at.y);
        d.angularDamping = type == b2_dynamicBody ? kAngularDrag : 0;
        return world_->CreateBody(&d);
    }

    void AddRagdoll(Vector2 base, int16 group) {
        b2Body* parts[10];
        for (int p = 0; p < 10; p++) {
            const PartDef& d = kParts[p];
            b2Body* b = Body(b2_dynamicBody, base + d.at);
            b2FixtureDef fd;
            fd.friction = kFriction;
            fd.density = 1;
            fd.filter.groupIndex = group;
            b2PolygonShape box;
            b2CircleShape circle;
            if (d.radius > 0) {
                circle.m_radius = d.radius;
                fd.shape = &circle;
            } else {
                box = Box(d.size);
                fd.shape = &box;
            }
            b->CreateFixture(&fd);
            // Every part weighs 1, as the layer's bodies do by default.
            b2MassData m;
            b->GetMassData(&m);
            m.I *= 1 / m.mass;
            m.mass = 1;
            b->SetMassData(&m);
            parts[p] = b;
            bodies_.push_back(b);
            if (d.parent >= 0) {
                b2RevoluteJointDef j;
                j.Initialize(parts[d.parent], b, b2Vec2(base.x + d.pivot.x, base.y + d.pivot.y));
                j.enableLimit = true;
                j.lowerAngle = -kLimit * Mathf::Deg2Rad;
                j.upperAngle = kLimit * Mathf::Deg2Rad;
                world_->CreateJoint(&j);
            }
        }
    }

    struct Query final : b2QueryCallback {
        b2CircleShape circle;
        std::vector<b2Body*> hit;
        bool ReportFixture(b2Fixture* f) override {
            b2Transform id;
            id.SetIdentity();
            if (f->GetBody()->GetType() == b2_dynamicBody &&
                b2TestOverlap(&circle, 0, f->GetShape(), 0, id, f->GetBody()->GetTransform()))
                hit.push_back(f->GetBody());
            return true;
        }
    };
    std::unique_ptr<b2World> world_;
    std::vector<b2Body*> bodies_;
    Query query_;
    BlastPoints blasts_;
};

// ---- the run ----

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
    return v[i];
}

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
