#pragma once
// The reference sandbox scene built directly in Box2D: 1,200 static 1 x 1 blocks (60 columns x 20
// rows, top row at y = 0) and U ragdolls of 10 bodies joined by 9 hinges limited to +-45 degrees,
// whose parts do not collide with each other, spread over x -25..25, y 2..10; every 60 steps an
// explosion pushes every body within 4 units of a random point near the ground. Steps of 0.02 s
// with 8 velocity and 3 position iterations. Benchmarks of the game's own scenes step it beside
// theirs in the same run, as the measure they are held to.
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <box2d/box2d.h>

#include "platform/base/math.h"

namespace ragdoll_reference {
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

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace ragdoll_reference
