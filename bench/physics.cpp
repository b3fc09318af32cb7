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
// ragdolls. Each pair of runs is repeated; the table at the end gives the medians and the ratio.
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
constexpr int kWarmUp = 100, kTimed = 1500, kBlastEvery = 60, kRepeats = 3;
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
    {{0, 0}, 0, {0.5f, 0.8f}, -1, {}},                           // torso
    {{0, 0.65f}, 0.25f, {}, 0, {0, 0.4f}},                       // head
    {{-0.33f, 0.2f}, 0, {0.15f, 0.4f}, 0, {-0.33f, 0.4f}},       // upper arms
    {{0.33f, 0.2f}, 0, {0.15f, 0.4f}, 0, {0.33f, 0.4f}},
    {{-0.33f, -0.2f}, 0, {0.15f, 0.4f}, 2, {-0.33f, 0}},         // lower arms
    {{0.33f, -0.2f}, 0, {0.15f, 0.4f}, 3, {0.33f, 0}},
    {{-0.13f, -0.625f}, 0, {0.18f, 0.45f}, 0, {-0.13f, -0.4f}},  // upper legs
    {{0.13f, -0.625f}, 0, {0.18f, 0.45f}, 0, {0.13f, -0.4f}},
    {{-0.13f, -1.075f}, 0, {0.18f, 0.45f}, 6, {-0.13f, -0.85f}},  // lower legs
    {{0.13f, -1.075f}, 0, {0.18f, 0.45f}, 7, {0.13f, -0.85f}},
};

Vector2 BlockAt(int column, int row) { return {float(column) - (kColumns - 1) * 0.5f, -float(row)}; }

// Ragdolls on a grid: up to 50 to a row across x -25..25, rows spread over y 2..10.
Vector2 RagdollAt(int i, int count) {
    int columns = std::min(count, 50), rows = (count + columns - 1) / columns;
    int c = i % columns, r = i / columns;
    float x = -25 + (float(c) + 0.5f) * 50.0f / float(columns);
    float y = rows == 1 ? 2 : 2 + float(r) * 8.0f / float(rows - 1);
    return {x, y};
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

struct Outcome {
    std::vector<double> stepMs;
    int awake = 0;
    float meanHeight = 0;
    long contacts = 0;
};

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
    return v[i];
}

template <typename Step> std::vector<double> Time(Step&& step) {
    for (int i = 0; i < kWarmUp; i++) step(i);
    std::vector<double> ms;
    ms.reserve(kTimed);
    for (int i = kWarmUp; i < kWarmUp + kTimed; i++) {
        auto t0 = std::chrono::steady_clock::now();
        step(i);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return ms;
}

// ---- through our layer ----

// What a game's body part does with contacts: looks at each new one.
class PartListener : public Component {
public:
    long* contacts = nullptr;
    void OnCollisionBegin(const Collision& c) override { *contacts += c.contactCount(); }
};

Outcome RunOurs(int count) {
    Engine::Get().Reset();
    Physics::ResetSettings();
    Physics::SetIterations(8, 3);
    Outcome out;
    SceneObject* map = SceneObject::Create("Map");
    for (int r = 0; r < kRows; r++)
        for (int c = 0; c < kColumns; c++) {
            SceneObject* b = SceneObject::Create("Block", map->transform());
            b->transform()->SetPosition(Vector3(BlockAt(c, r)));
            b->AddComponent<BoxCollider>()->SetFriction(kFriction);
        }
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < count; i++) {
        SceneObject* root = SceneObject::Create("Ragdoll");
        root->transform()->SetPosition(Vector3(RagdollAt(i, count)));
        RigidBody* parts[10];
        std::vector<Collider*> colliders;
        for (int p = 0; p < 10; p++) {
            const PartDef& d = kParts[p];
            SceneObject* o = SceneObject::Create("Part", root->transform());
            o->transform()->SetLocalPosition(Vector3(d.at));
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
            parts[p] = o->AddComponent<RigidBody>();
            o->AddComponent<PartListener>()->contacts = &out.contacts;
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
            bodies.push_back(parts[p]);
        }
        for (size_t a = 0; a < colliders.size(); a++)
            for (size_t b = a + 1; b < colliders.size(); b++) Physics::IgnoreCollision(colliders[a], colliders[b]);
    }
    BlastPoints blasts;
    out.stepMs = Time([&](int step) {
        if (step % kBlastEvery == 0) {
            Vector2 at = blasts.Next();
            for (Collider* c : Physics::OverlapCircleAll(at, kBlastRadius))
                if (RigidBody* rb = c->attachedRigidbody())
                    rb->AddForce(BlastImpulse(at, rb->worldCenterOfMass()), ForceMode::Impulse);
        }
        Physics::Simulate(kDt);
    });
    for (RigidBody* rb : bodies) {
        out.awake += rb->IsAwake();
        out.meanHeight += rb->position().y / float(bodies.size());
    }
    Engine::Get().Reset();
    return out;
}

// ---- raw Box2D ----

b2Body* RawBody(b2World& w, b2BodyType type, Vector2 at) {
    b2BodyDef d;
    d.type = type;
    d.position.Set(at.x, at.y);
    d.angularDamping = type == b2_dynamicBody ? kAngularDrag : 0;
    return w.CreateBody(&d);
}

Outcome RunRaw(int count) {
    Outcome out;
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2PolygonShape block;
    block.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fd;
    fd.friction = kFriction;
    fd.shape = &block;
    for (int r = 0; r < kRows; r++)
        for (int c = 0; c < kColumns; c++) RawBody(*world, b2_staticBody, BlockAt(c, r))->CreateFixture(&fd);
    std::vector<b2Body*> bodies;
    for (int i = 0; i < count; i++) {
        Vector2 base = RagdollAt(i, count);
        b2Body* parts[10];
        for (int p = 0; p < 10; p++) {
            const PartDef& d = kParts[p];
            b2Body* b = RawBody(*world, b2_dynamicBody, base + d.at);
            b2PolygonShape box;
            b2CircleShape circle;
            if (d.radius > 0) {
                circle.m_radius = d.radius;
                fd.shape = &circle;
            } else {
                box.SetAsBox(d.size.x * 0.5f, d.size.y * 0.5f);
                fd.shape = &box;
            }
            fd.density = 1;
            fd.filter.groupIndex = int16(-(i + 1));
            b->CreateFixture(&fd);
            // Every part weighs 1, as the layer's bodies do by default.
            b2MassData m;
            b->GetMassData(&m);
            m.I *= 1 / m.mass;
            m.mass = 1;
            b->SetMassData(&m);
            parts[p] = b;
            bodies.push_back(b);
            if (d.parent >= 0) {
                b2RevoluteJointDef j;
                j.Initialize(parts[d.parent], b, b2Vec2(base.x + d.pivot.x, base.y + d.pivot.y));
                j.enableLimit = true;
                j.lowerAngle = -kLimit * Mathf::Deg2Rad;
                j.upperAngle = kLimit * Mathf::Deg2Rad;
                world->CreateJoint(&j);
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
    } query;
    query.circle.m_radius = kBlastRadius;
    BlastPoints blasts;
    out.stepMs = Time([&](int step) {
        if (step % kBlastEvery == 0) {
            Vector2 at = blasts.Next();
            query.circle.m_p.Set(at.x, at.y);
            query.hit.clear();
            b2AABB box;
            box.lowerBound.Set(at.x - kBlastRadius, at.y - kBlastRadius);
            box.upperBound.Set(at.x + kBlastRadius, at.y + kBlastRadius);
            world->QueryAABB(&query, box);
            for (b2Body* b : query.hit) {
                Vector2 imp = BlastImpulse(at, {b->GetWorldCenter().x, b->GetWorldCenter().y});
                b->ApplyLinearImpulseToCenter(b2Vec2(imp.x, imp.y), true);
            }
        }
        world->Step(kDt, 8, 3);
    });
    for (b2Body* b : bodies) {
        out.awake += b->IsAwake();
        out.meanHeight += b->GetPosition().y / float(bodies.size());
    }
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) out.contacts += c->IsTouching();
    return out;
}

// Medians (and 95th percentiles) of each repeat, by mode and ragdoll count.
struct Figures {
    std::vector<double> median, p95;
};
std::map<std::pair<bool, int>, Figures> g_figures;

void Report(benchmark::State& state, const Outcome& o, bool ours, int count) {
    double total = 0;
    for (double ms : o.stepMs) total += ms;
    state.SetIterationTime(total / 1000);
    double median = Percentile(o.stepMs, 0.5), p95 = Percentile(o.stepMs, 0.95);
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["awake_at_end"] = o.awake;
    state.counters["mean_height"] = o.meanHeight;
    auto& f = g_figures[{ours, count}];
    f.median.push_back(median);
    f.p95.push_back(p95);
}

void BM_Raw(benchmark::State& state) {
    int count = int(state.range(0));
    for (auto _ : state) Report(state, RunRaw(count), false, count);
}

void BM_Layer(benchmark::State& state) {
    int count = int(state.range(0));
    for (auto _ : state) Report(state, RunOurs(count), true, count);
}

double Median(std::vector<double> v) { return Percentile(std::move(v), 0.5); }
}  // namespace

int main(int argc, char** argv) {
    const int counts[] = {10, 50, 100, 200};
    // Raw and layer runs alternate, so drifts of the machine hit both alike.
    for (int rep = 0; rep < kRepeats; rep++)
        for (int u : counts) {
            benchmark::RegisterBenchmark("Raw", BM_Raw)->Arg(u)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("Layer", BM_Layer)->Arg(u)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nms per step, median of %d runs (each run: median and p95 of %d steps)\n", kRepeats, kTimed);
    std::printf("%6s %12s %12s %8s %12s %12s %8s\n", "U", "raw median", "layer median", "ratio", "raw p95",
                "layer p95", "ratio");
    for (int u : counts) {
        auto raw = g_figures.find({false, u}), ours = g_figures.find({true, u});
        if (raw == g_figures.end() || ours == g_figures.end()) continue;
        double rm = Median(raw->second.median), lm = Median(ours->second.median);
        double rp = Median(raw->second.p95), lp = Median(ours->second.p95);
        std::printf("%6d %12.3f %12.3f %8.3f %12.3f %12.3f %8.3f\n", u, rm, lm, lm / rm, rp, lp, lp / rp);
    }
    return 0;
}
