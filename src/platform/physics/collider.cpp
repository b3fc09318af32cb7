#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_sink.h"

void Collider::Reflect(reflect::TypeBuilder<Collider>& b) {
    b.Field("offset", &Collider::offset_);
    b.Field("isTrigger", &Collider::isTrigger_);
    b.Field("friction", &Collider::friction_);
    b.Field("bounciness", &Collider::bounciness_);
    b.Field("density", &Collider::density_);
    b.Field("mergeStatic", &Collider::mergeStatic_);
    b.Method("SetTrigger", &Collider::SetTrigger);
}
REFLECT(Collider, Component, Collider::Reflect(reflect_b))

Collider::~Collider() {
    DestroyFixtures();
    PhysicsWorld& w = PhysicsWorld::Get();
    w.contacts().Forget(this);
    w.RemoveCollider(this);
    w.ForgetIgnored(this);
}

void Collider::OnEnable() {
    if (!Unpark()) Rebuild();
}

void Collider::OnDisable() {
    PhysicsWorld& w = PhysicsWorld::Get();
    if (body_ && !body_->InWorld() && !body_->isActiveAndEnabled() && !fixtures_.empty()) {
        // Going with its body: the body leaves the simulation with every shape on it.
        parked_ = true;
    } else if (static_ && !fixtures_.empty()) {
        // Its own static body stays with the shapes on it (a pooled block parked, a block hidden
        // until rebuilt), out of the simulation and of every query: switched off, or, merged, left
        // in the query tree, whose queries skip parked shapes.
        w.chunks().Remove(this);
        if (lookupEntries_.empty()) {
            w.BeforeLeaving(static_->GetWorld());
            static_->SetEnabled(false);
        }
        parked_ = true;
    } else {
        DestroyFixtures();
    }
    w.RemoveCollider(this);
}

bool Collider::Unpark() {
    if (!parked_) return false;
    parked_ = false;
    RigidBody* rb = FindBody();
    if (rb != body_ || (!rb && !static_) || gameObject()->stateVersion() != stateSeen_ || !MapStillFits(rb))
        return false;
    PhysicsWorld& w = PhysicsWorld::Get();
    if (static_) {
        // Wherever it comes back, with the same shapes; a block rebuilt in its cell stays put.
        b2Vec2 at = ToB2(Vector2(transform()->position()));
        float angle = transform()->rotation() * Mathf::Deg2Rad;
        if (!(static_->GetPosition() == at) || static_->GetAngle() != angle) MoveStatic();
        if (!lookupEntries_.empty()) {
            w.chunks().Add(this);  // its chunk's new piece wakes what sleeps there
        } else {
            static_->SetEnabled(true);
            w.NoteEntered(static_->GetWorld(), int(fixtures_.size()));
            w.WakeBodiesUnder(fixtures_);
        }
    }
    syncedVersion_ = transform()->poseVersion();
    w.AddCollider(this);
    return true;
}

bool Collider::ActiveWithBody() const {
    if (!enabled()) return false;
    for (const Transform* t = transform(); t && t != body_->transform(); t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

void Collider::OnDestroy() { PhysicsWorld::Get().ForgetIgnored(this); }

RigidBody* Collider::FindBody() const {
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* rb = ComponentAs<RigidBody>(c.get()); rb && !rb->dying_) return rb;
    return nullptr;
}

Affine2 Collider::ObjectToBody(const RigidBody* rb) const {
    return BodyFrame(rb ? rb->transform() : transform()).Inverse() * transform()->LocalToWorld();
}

bool Collider::MapStillFits(const RigidBody* rb) {
    // On its body's own object (or with none) the map is the object's world one without its place
    // and turn: unchanged while that world one turns and stretches as it did, which a block coming
    // back tells without the trigonometry of the full check.
    const Affine2& m = transform()->LocalToWorld();
    float turn = transform()->rotation();
    bool ownFrame = !rb || rb->transform() == transform();
    if (ownFrame && m.a == fitWorld_.a && m.b == fitWorld_.b && m.c == fitWorld_.c && m.d == fitWorld_.d &&
        turn == fitTurn_)
        return true;
    if (!SameMap(ObjectToBody(rb), toBody_)) return false;
    fitWorld_ = m;
    fitTurn_ = turn;
    return true;
}

void Collider::Rebuild() {
    if (rebuilding_) return;
    rebuilding_ = true;
    DestroyFixtures();
    PhysicsWorld& w = PhysicsWorld::Get();
    if (!isActiveAndEnabled()) {
        rebuilding_ = false;
        return;
    }
    RigidBody* rb = FindBody();
    b2Body* target = nullptr;
    if (rb) {
        target = rb->EnsureBody();
        body_ = rb;
        rb->Attach(this);
    } else {
        b2BodyDef d;
        Vector3 p = transform()->position();
        d.position = ToB2(Vector2(p));
        d.angle = transform()->rotation() * Mathf::Deg2Rad;
        // A merged collider's own body only answers queries, through the query tree, switched
        // off; its chunk's body simulates it.
        bool merge = mergeStatic_ && !isTrigger_ && w.mergeStatics;
        d.enabled = !merge;
        static_ = (merge ? w.lookup() : w.world()).CreateBody(&d);
        target = static_;
    }
    toBody_ = ObjectToBody(rb);
    fitWorld_ = transform()->LocalToWorld();
    fitTurn_ = transform()->rotation();
    ShapeSink sink;
    BuildShapes(toBody_, sink);
    b2FixtureDef fd;
    fd.density = density_ * sink.densityScale;
    fd.friction = friction_;
    fd.restitution = bounciness_;
    fd.isSensor = isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fd.filter = LayerFilter(gameObject()->layer());
    for (const b2PolygonShape& s : sink.polygons) {
        fd.shape = &s;
        fixtures_.push_back(target->CreateFixture(&fd));
    }
    for (const b2CircleShape& s : sink.circles) {
        fd.shape = &s;
        fixtures_.push_back(target->CreateFixture(&fd));
    }
    if (target->GetWorld() == &w.lookup())
        for (b2Fixture* f : fixtures_) lookupEntries_.push_back(w.AddLookupShape(f));
    w.NoteEntered(target->GetWorld(), int(fixtures_.size()));
    // A sleeping body makes no contacts: a shape appearing on one wakes it, so they meet.
    if (target->GetType() != b2_staticBody) target->SetAwake(true);
    else if (target->GetWorld() == &w.world()) w.WakeBodiesUnder(fixtures_);
    layer_ = gameObject()->layer();
    stateSeen_ = gameObject()->stateVersion();
    syncedVersion_ = transform()->poseVersion();
    w.AddCollider(this);
    if (!lookupEntries_.empty()) w.chunks().Add(this);
    if (rb) rb->ApplyMass();
    rebuilding_ = false;
}

void Collider::DestroyFixtures() {
    parked_ = false;
    PhysicsWorld::Get().chunks().Remove(this);
    for (int e : lookupEntries_) PhysicsWorld::Get().RemoveLookupShape(e);
    lookupEntries_.clear();
    b2Body* b = static_ ? static_ : (body_ ? body_->body_ : nullptr);
    if (b && !fixtures_.empty()) {
        PhysicsWorld::Get().BeforeLeaving(b->GetWorld());
        for (b2Fixture* f : fixtures_) b->DestroyFixture(f);
    }
    fixtures_.clear();
    if (static_) {
        static_->GetWorld()->DestroyBody(static_);
        static_ = nullptr;
    }
    if (RigidBody* old = body_) {
        body_ = nullptr;
        old->Detach(this);
        old->ApplyMass();
    }
}

void Collider::Resync() {
    const SceneObject* o = gameObject();
    stateSeen_ = o->stateVersion();
    if (o->layer() != layer_) {
        layer_ = o->layer();
        for (b2Fixture* f : fixtures_) f->SetFilterData(LayerFilter(layer_));
        if (merged()) PhysicsWorld::Get().chunks().Changed(this);
    }
    uint64_t v = o->transform()->poseVersion();
    if (v != syncedVersion_) {
        // A move may be a reparenting (another body above now) or a change of scale or offset
        // relative to the body; anything else only moves a static collider's own body.
        RigidBody* rb = FindBody();
        if (rb != body_ || !MapStillFits(rb)) {
            Rebuild();
            return;
        }
        if (static_) {
            MoveStatic();
            if (merged()) PhysicsWorld::Get().chunks().Changed(this);
        }
        syncedVersion_ = v;
    }
    PhysicsWorld::Get().Seen(this);
}

void Collider::MoveStatic() {
    PhysicsWorld& w = PhysicsWorld::Get();
    static_->SetTransform(ToB2(Vector2(transform()->position())), transform()->rotation() * Mathf::Deg2Rad);
    for (size_t i = 0; i < lookupEntries_.size(); i++) w.MoveLookupShape(lookupEntries_[i], fixtures_[i]);
    if (static_->IsEnabled()) w.NoteEntered(static_->GetWorld(), int(fixtures_.size()));
}

void Collider::ShapeChanged() {
    if (slot_ >= 0) Rebuild();
    else if (parked_) DestroyFixtures();  // built again when it comes back
}

void Collider::ApplyMaterial() {
    if (merged()) PhysicsWorld::Get().chunks().Changed(this);
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(friction_);
        f->SetRestitution(bounciness_);
    }
    if (fixtures_.empty()) return;
    // Touching contacts mixed the old values when they began.
    for (b2ContactEdge* e = fixtures_[0]->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (ColliderOf(c->GetFixtureA()) == this || ColliderOf(c->GetFixtureB()) == this) {
            c->ResetFriction();
            c->ResetRestitution();
        }
    }
}

void Collider::SetOffset(Vector2 o) {
    offset_ = o;
    ShapeChanged();
}

void Collider::SetTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider::SetFriction(float f) {
    friction_ = f;
    ApplyMaterial();
}

void Collider::SetBounciness(float b) {
    bounciness_ = b;
    ApplyMaterial();
}

void Collider::SetMergeStatic(bool on) {
    if (mergeStatic_ == on) return;
    mergeStatic_ = on;
    ShapeChanged();
}

void Collider::SetDensity(float d) {
    density_ = d;
    ShapeChanged();
}

bool Collider::InWorld() const {
    return !parked_ && !fixtures_.empty() && (!lookupEntries_.empty() || fixtures_[0]->GetBody()->IsEnabled());
}

// ---- geometry ----

Bounds Collider::bounds() const {
    Vector3 at = transform()->position();
    if (fixtures_.empty()) return {at, {}};
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    auto grow = [&](b2Vec2 p, float r) {
        lo[0] = std::min(lo[0], p.x - r), lo[1] = std::min(lo[1], p.y - r);
        hi[0] = std::max(hi[0], p.x + r), hi[1] = std::max(hi[1], p.y + r);
    };
    for (const b2Fixture* f : fixtures_) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            auto* c = static_cast<const b2CircleShape*>(s);
            grow(b2Mul(xf, c->m_p), c->m_radius);
        } else {
            // The outline as authored, without the thin skin the solver keeps around polygons.
            auto* p = static_cast<const b2PolygonShape*>(s);
            for (int i = 0; i < p->m_count; i++) grow(b2Mul(xf, p->m_vertices[i]), 0);
        }
    }
    return {{(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, at.z}, {(hi[0] - lo[0]) * 0.5f, (hi[1] - lo[1]) * 0.5f, 0}};
}

bool Collider::OverlapPoint(Vector2 p) const {
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint(ToB2(p))) return true;
    return false;
}

Vector2 Collider::ClosestPoint(Vector2 p) const {
    if (fixtures_.empty()) return Vector2(transform()->position());
    if (OverlapPoint(p)) return p;
    b2Vec2 q = ToB2(p);
    b2DistanceProxy point;
    point.Set(&q, 1, 0);
    Vector2 best = p;
    float bestDistance = INFINITY;
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* s = f->GetShape();
        b2DistanceInput in;
        in.proxyA.Set(s, 0);
        in.proxyB = point;
        in.transformA = f->GetBody()->GetTransform();
        in.transformB.SetIdentity();
        in.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        Vector2 onShape = FromB2(out.pointA);
        float d = out.distance;
        if (s->GetType() == b2Shape::e_circle) {
            // The proxy of a circle is its centre; its surface lies a radius toward the point.
            onShape = onShape + (p - onShape).Normalized() * s->m_radius;
            d -= s->m_radius;
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = onShape;
        }
    }
    return best;
}
