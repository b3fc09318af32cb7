// Queries of the colliders in the world: overlaps, rays and circle casts.
#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_component.h"

// Answers queries by gathering Box2D fixtures, mapping them to colliders and returning one entry
// per collider. Overlaps and circle casts collect candidates by box through EachFixture and then
// run an exact shape test, while rays use a callback of their own. Both routes ask the Box2D world
// and then PhysicsWorld's lookup, through the same filter. Casts record what the start touches
// before searching further, and Finish then merges and orders the hits.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

namespace {
// Sorting by id puts repeats of a collider side by side, as std::unique needs, and keeps results
// independent of the order Box2D reports fixtures in.
bool ByCreation(const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); }

// Calls visit(fixture) once for each fixture in the box whose collider the filter accepts (merged
// colliders through their own shapes).
template <typename F> void EachFixture(const b2AABB& box, int layerMask, bool triggers, F&& visit) {
    struct Cb final : b2QueryCallback {
        F* visit;
        int mask;
        bool triggers;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            if (c && PhysicsWorld::Get().QueryAccepts(c, mask, triggers)) (*visit)(f, c);
            // False would end the query at this fixture.
            return true;
        }
    } cb;
    cb.visit = &visit;
    cb.mask = layerMask;
    cb.triggers = triggers;
    // Box2D compares enlarged boxes here, so a reported fixture may lie outside the box; visitors
    // must test the real shape.
    PhysicsWorld::Get().world().QueryAABB(&cb, box);
    PhysicsWorld::Get().QueryLookup(&cb, box);
}

b2AABB Box(Vector2 lo, Vector2 hi) {
    b2AABB b;
    b.lowerBound.Set(std::min(lo.x, hi.x), std::min(lo.y, hi.y));
    b.upperBound.Set(std::max(lo.x, hi.x), std::max(lo.y, hi.y));
    return b;
}

std::vector<Collider*> Overlapping(Vector2 point, float radius, int layerMask, bool triggers) {
    b2CircleShape circle;
    circle.m_p = ToB2(point);
    // A negative radius counts as zero, which makes the circle a point.
    circle.m_radius = std::max(radius, 0.0f);
    // The circle's centre is already in world coordinates, so it needs no transform of its own.
    b2Transform identity;
    identity.SetIdentity();
    std::vector<Collider*> out;
    Vector2 r(circle.m_radius, circle.m_radius);
    EachFixture(Box(point - r, point + r), layerMask, triggers, [&](b2Fixture* f, Collider* c) {
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) out.push_back(c);
    });
    // A collider with several fixtures is pushed once for each that overlaps: ids 7, 4, 7 sort to
    // 4, 7, 7 and end as 4, 7.
    std::sort(out.begin(), out.end(), ByCreation);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Keeps the nearest hit of each collider, then orders them nearest first.
void Finish(std::vector<RaycastHit>& hits) {
    // Within a collider the nearest hit sorts first, and unique keeps the first: A at 5, B at 3, A
    // at 2 become A 2, A 5, B 3, then A 2, B 3.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.collider != b.collider) return ByCreation(a.collider, b.collider);
        return a.distance < b.distance;
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RaycastHit& a, const RaycastHit& b) { return a.collider == b.collider; }),
               hits.end());
    // Stable, so hits at equal distance, such as several at the start, stay in id order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

RaycastHit MakeHit(Collider* c, Vector2 point, Vector2 normal, Vector2 centroid, float distance, float length) {
    RaycastHit h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.point = point;
    h.normal = normal;
    h.centroid = centroid;
    h.distance = distance;
    h.fraction = length > 0 ? distance / length : 0;
    return h;
}

// Colliders already touching a cast's start are hit at once.
void StartHits(Vector2 origin, float radius, Vector2 dir, float length, int layerMask, std::vector<RaycastHit>& hits) {
    for (Collider* c : Overlapping(origin, radius, layerMask, Physics::queriesHitTriggers())) {
        Vector2 p = c->ClosestPoint(origin);
        Vector2 n = (origin - p).Normalized();
        // With the origin on the closest point there is no direction between them, so the normal
        // faces back along the cast.
        if (n.SqrMagnitude() == 0) n = -dir;
        hits.push_back(MakeHit(c, p, n, origin, 0, length));
    }
}

std::vector<RaycastHit> Ray(Vector2 origin, Vector2 direction, float distance, int layerMask, bool firstOnly) {
    std::vector<RaycastHit> hits;
    Vector2 dir = direction.Normalized();
    // Written as a negation so that a NaN distance is rejected too.
    if (dir.SqrMagnitude() == 0 || !(distance >= 0)) return hits;
    // Fractions are measured against this shortened length, not the distance asked for.
    float length = std::min(distance, Physics::MaxCastDistance);
    // Box2D reports no ray hit on a circle or polygon the ray starts inside, so those must be
    // found separately.
    StartHits(origin, 0, dir, length, layerMask, hits);
    // Box2D requires a ray of non-zero length; at zero the start hits are the whole answer.
    if (length > 0) {
        struct Cb final : b2RayCastCallback {
            std::vector<RaycastHit>* hits;
            int mask;
            bool triggers, firstOnly;
            Vector2 origin;
            float length;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
                Collider* c = ColliderOf(f);
                // Returning -1 makes Box2D skip this fixture and carry on with the ray unchanged.
                if (!c || !PhysicsWorld::Get().QueryAccepts(c, mask, triggers)) return -1;
                hits->push_back(MakeHit(c, FromB2(point), FromB2(normal), FromB2(point), fraction * length, length));
                // Returning the fraction clips the ray there, so farther fixtures are dropped; 1
                // keeps its full length. Fixtures come in no set order: one at 0.6 may be recorded
                // before one at 0.3, so Finish must still sort.
                return firstOnly ? fraction : 1;
            }
        } cb;
        cb.hits = &hits;
        cb.mask = layerMask;
        cb.triggers = Physics::queriesHitTriggers();
        cb.firstOnly = firstOnly;
        cb.origin = origin;
        cb.length = length;
        PhysicsWorld::Get().world().RayCast(&cb, ToB2(origin), ToB2(origin + dir * length));
        PhysicsWorld::Get().RayCastLookup(&cb, ToB2(origin), ToB2(origin + dir * length));
    }
    Finish(hits);
    if (firstOnly && hits.size() > 1) hits.resize(1);
    return hits;
}

std::vector<RaycastHit> Sweep(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask,
                              bool firstOnly) {
    std::vector<RaycastHit> hits;
    Vector2 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0 || !(distance >= 0) || !(radius > 0)) return hits;
    float length = std::min(distance, Physics::MaxCastDistance);
    StartHits(origin, radius, dir, length, layerMask, hits);
    // These colliders already have a hit at distance 0, which no later hit could beat in Finish,
    // so casting against them would be wasted.
    std::vector<Collider*> already;
    for (const RaycastHit& h : hits) already.push_back(h.collider);
    Vector2 end = origin + dir * length, r(radius, radius);
    b2Vec2 center = ToB2(origin);
    b2DistanceProxy disc;
    // The proxy keeps a pointer to center, which must outlive the casts below. One vertex with a
    // radius is a disc.
    disc.Set(&center, 1, radius);
    // Covers the whole path of the disc: from (0, 0) to (10, 0) with radius 1 it spans (-1, -1) to
    // (11, 1).
    b2AABB box = Box(Vector2(std::min(origin.x, end.x), std::min(origin.y, end.y)) - r,
                     Vector2(std::max(origin.x, end.x), std::max(origin.y, end.y)) + r);
    EachFixture(box, layerMask, Physics::queriesHitTriggers(), [&](b2Fixture* f, Collider* c) {
        if (std::find(already.begin(), already.end(), c) != already.end()) return;
        b2ShapeCastInput in;
        in.proxyA.Set(f->GetShape(), 0);
        in.proxyB = disc;
        in.transformA = f->GetBody()->GetTransform();
        in.transformB.SetIdentity();
        // The collider's shape stands still while the disc moves the full length, so lambda is the
        // part of the path covered at contact: 0.25 of length 8 gives distance 2.
        in.translationB = ToB2(dir * length);
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in) || out.lambda > 1) return;
        float d = out.lambda * length;
        hits.push_back(MakeHit(c, FromB2(out.point), FromB2(out.normal), origin + dir * d, d, length));
    });
    Finish(hits);
    // Unlike Ray, the sweep tests every candidate even for a single hit and trims only here.
    if (firstOnly && hits.size() > 1) hits.resize(1);
    return hits;
}

RaycastHit FirstOf(const std::vector<RaycastHit>& hits) { return hits.empty() ? RaycastHit{} : hits[0]; }
}  // namespace

namespace Physics {

std::vector<Collider*> OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    return Overlapping(point, radius, layerMask, queriesHitTriggers());
}

std::vector<Collider*> OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider*> out;
    b2Vec2 p = ToB2(point);
    EachFixture(Box(point, point), layerMask, queriesHitTriggers(), [&](b2Fixture* f, Collider* c) {
        // TestPoint asks for containment, so an edge shape, having no inside, is not found here,
        // though a circle overlap of radius 0 can touch it.
        if (f->TestPoint(p)) out.push_back(c);
    });
    std::sort(out.begin(), out.end(), ByCreation);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    auto drawnBy = [](const Collider* c) -> const RenderComponent* {
        // The nearest renderer on the collider's object or above it decides its place.
        for (const Transform* t = c->transform(); t; t = t->parent())
            if (auto* r = t->gameObject()->GetComponent<RenderComponent>()) return r;
        return nullptr;
    };
    // Highest sort key first, colliders without a renderer last, ties in id order: keys 2, none, 7
    // become 7, 2, none.
    std::stable_sort(out.begin(), out.end(), [&](const Collider* a, const Collider* b) {
        const RenderComponent *ra = drawnBy(a), *rb = drawnBy(b);
        if (!ra || !rb) return ra && !rb;
        return rb->sortKey() < ra->sortKey();
    });
    return out;
}

Collider* OverlapPoint(Vector2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all[0];
}

// Returns the overlapping collider with the lowest instance id, not the nearest or the topmost
// drawn.
Collider* OverlapCircle(Vector2 point, float radius, int layerMask) {
    auto all = OverlapCircleAll(point, radius, layerMask);
    return all.empty() ? nullptr : all[0];
}

// Replaces the contents of results. The filter's own trigger setting applies here instead of
// queriesHitTriggers, and its mask counts only when useLayerMask is set.
int OverlapCircle(Vector2 point, float radius, const ContactFilter& filter, std::vector<Collider*>& results) {
    results = Overlapping(point, radius, filter.useLayerMask ? filter.layerMask : AllLayers, filter.useTriggers);
    return int(results.size());
}

RaycastHit Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return FirstOf(Ray(origin, direction, distance, layerMask, true));
}

std::vector<RaycastHit> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return Ray(origin, direction, distance, layerMask, false);
}

RaycastHit CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask) {
    return FirstOf(Sweep(origin, radius, direction, distance, layerMask, true));
}

std::vector<RaycastHit> CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask) {
    return Sweep(origin, radius, direction, distance, layerMask, false);
}

}  // namespace Physics
