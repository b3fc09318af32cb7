#include "platform/physics/contacts.h"

#include <algorithm>

#include <typeinfo>

#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace {
// True while the collider or an object above it waits to be destroyed.
bool Leaving(const Collider* c) {
    if (c->IsDestroyQueued()) return true;
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (t->gameObject()->IsDestroyQueued()) return true;
    return false;
}

Vector2 VelocityAt(const Collider* c, b2Vec2 at) {
    const RigidBody* rb = c->attachedRigidbody();
    return rb ? rb->GetPointVelocity(FromB2(at)) : Vector2{};
}
}  // namespace

SceneObject* Collision::otherObject() const { return otherCollider ? otherCollider->gameObject() : nullptr; }
Transform* Collision::otherTransform() const { return otherCollider ? otherCollider->transform() : nullptr; }

ContactTracker::Pair* ContactTracker::Find(Collider* x, Collider* y, bool create) {
    uint64_t key = PairKey(x, y);
    if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
    if (!create) return nullptr;
    Pair* p;
    if (spare_.empty()) {
        p = &pool_.emplace_back();
    } else {
        p = spare_.back();
        spare_.pop_back();
        std::vector<b2Contact*> room = std::move(p->touching);  // keeps its capacity
        room.clear();
        *p = Pair{};
        p->touching = std::move(room);
    }
    if (y->GetInstanceID() < x->GetInstanceID()) std::swap(x, y);
    p->a = x;
    p->b = y;
    byCollider_[x].push_back(p);
    byCollider_[y].push_back(p);
    p->key = key;
    p->trigger = x->isTrigger() || y->isTrigger();
    order_.push_back(p);
    byKey_.emplace(key, p);
    return p;
}

void ContactTracker::BeginContact(b2Contact* c) {
    touching_++;
    PhysicsWorld& w = PhysicsWorld::Get();
    Collider* x = w.SideOf(c, c->GetFixtureA());
    Collider* y = w.SideOf(c, c->GetFixtureB());
    if (!x || !y || x == y) return;
    Pair* p = Find(x, y, true);
    if (p->touching.empty() && !p->wasTouching) {
        // The speed they met at, before the solver takes it away.
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        b2Vec2 at = c->GetManifold()->pointCount > 0 ? wm.points[0] : c->GetFixtureA()->GetBody()->GetWorldCenter();
        p->impactVelocity = VelocityAt(p->b, at) - VelocityAt(p->a, at);
    }
    p->touching.push_back(c);
}

namespace {
bool SweepsResting(b2Body* b) {
    if (b->IsBullet()) return true;
    if (b->GetType() != b2_dynamicBody) return false;
    auto* rb = reinterpret_cast<const RigidBody*>(b->GetUserData().pointer);
    return !rb || rb->sweepsResting();
}
}  // namespace

void ContactTracker::PostSolve(b2Contact* c, const b2ContactImpulse*) {
    if (!SweepsResting(c->GetFixtureA()->GetBody()) && !SweepsResting(c->GetFixtureB()->GetBody()))
        c->SetEnabled(false);
}

void ContactTracker::EndContact(b2Contact* c) {
    touching_--;
    PhysicsWorld& w = PhysicsWorld::Get();
    Collider* x = w.SideOf(c, c->GetFixtureA());
    Collider* y = w.SideOf(c, c->GetFixtureB());
    Pair* p = x && y ? Find(x, y, false) : nullptr;
    if (p) {
        // A hook is tearing this contact down: what it hears is read before it goes.
        if (p == current_ && seen_.pair_) Read(seen_);
        std::erase(p->touching, c);
    }
    w.chunks().Ended(c);
}

void ContactTracker::Overlapping(Collider* x, Collider* y) {
    if (x && y && x != y) Find(x, y, true)->overlapSeen = true;
}

void ContactTracker::Forget(const Collider* c) {
    auto it = byCollider_.find(c);
    if (it == byCollider_.end()) return;
    for (Pair* p : it->second) {
        if (p->gone) continue;
        p->gone = true;
        // The partner no longer lists a pair it cannot leave by itself.
        const Collider* other = p->a == c ? p->b : p->a;
        if (auto o = byCollider_.find(other); o != byCollider_.end()) std::erase(o->second, p);
    }
    byCollider_.erase(it);
}

bool ContactTracker::Alive(const Pair& p) {
    if (p.gone) return false;
    return !World::Get().destroyPending() || (!Leaving(p.a) && !Leaving(p.b));
}

void ContactTracker::Dispatch() {
    std::sort(order_.begin() + long(settled_), order_.end(), [](const Pair* x, const Pair* y) { return x->key < y->key; });
    // The pairs, their colliders and their objects lie all over the heap: each is asked for a few
    // pairs before it is read, the pair first, then its colliders, then their objects.
    constexpr size_t kStage = 3;
    auto ahead = [&](size_t k) -> const Pair* {
        return k < order_.size() && !order_[k]->gone ? order_[k] : nullptr;
    };
    for (size_t i = 0, n = order_.size(); i < n; i++) {
        if (i + 3 * kStage < n) Prefetch(order_[i + 3 * kStage]);
        if (const Pair* q = ahead(i + 2 * kStage))
            for (const Collider* c : {q->a, q->b}) {
                Prefetch(c);
                Prefetch(reinterpret_cast<const char*>(c) + 64);
            }
        if (const Pair* q = ahead(i + kStage))
            for (const Collider* c : {q->a, q->b}) Prefetch(c->gameObject()->transform() + 1);  // components, state
        Pair& p = *order_[i];
        bool touching = !p.touching.empty() || p.overlapSeen;
        p.overlapSeen = false;
        if (!Alive(p)) {
            p.wasTouching = false;
            continue;
        }
        // A collider that turned into a trigger (or back) ends one kind of contact and begins the other.
        bool trigger = p.a->isTrigger() || p.b->isTrigger();
        if (touching && trigger != p.trigger) {
            if (p.wasTouching) Send(p, Phase::End);
            p.trigger = trigger;
            p.wasTouching = false;
            if (!Alive(p)) continue;
        }
        bool was = p.wasTouching;
        p.wasTouching = touching;
        if (touching) {
            Send(p, was ? Phase::Stay : Phase::Begin);
        } else if (was) {
            Send(p, Phase::End);
        } else {
            // Touched and parted within the step.
            Send(p, Phase::Begin);
            if (Alive(p)) Send(p, Phase::End);
        }
    }
    // Pairs apart after the hooks are forgotten.
    std::erase_if(order_, [this](Pair* p) {
        if (p->wasTouching || !p->touching.empty()) return false;
        if (!p->gone)
            for (const Collider* c : {p->a, p->b}) {
                auto& mine = byCollider_[c];
                std::erase(mine, p);
                if (mine.empty()) byCollider_.erase(c);
            }
        byKey_.erase(p->key);
        spare_.push_back(p);
        return true;
    });
    settled_ = order_.size();
}

bool ContactTracker::IsPhysicsPart(const Component* k) {
    // Every physics component is final, so its exact type tells it (read off the object itself,
    // which the call would read anyway).
    static const std::type_info* const kinds[] = {
        &typeid(RigidBody),    &typeid(BoxCollider),   &typeid(CircleCollider), &typeid(CapsuleCollider),
        &typeid(PolygonCollider), &typeid(HingeJoint), &typeid(FixedJoint),     &typeid(RelativeJoint),
        &typeid(TargetJoint),  &typeid(SpringJoint),   &typeid(DistanceJoint),  &typeid(WheelJoint)};
    const std::type_info* t = &typeid(*k);
    for (const std::type_info* kind : kinds)
        if (t == kind) return true;
    return false;
}

void ContactTracker::Read(const Collision& c) {
    const Pair& p = *static_cast<const Pair*>(c.pair_);
    c.pair_ = nullptr;
    c.contacts_.clear();
    c.relativeVelocity_ = {};
    // Read after a handler destroyed one side (and no contact of theirs was left to read from).
    if (p.gone) return;
    Phase phase = Phase(c.phase_);
    const Collider* self = c.seenByA_ ? p.a : p.b;
    if (phase != Phase::End) {
        for (b2Contact* k : p.touching) {
            const b2Manifold* m = k->GetManifold();
            if (m->pointCount == 0) continue;
            b2WorldManifold wm;
            k->GetWorldManifold(&wm);
            // Box2D's normal runs from its fixture A to B; a hook's runs from the other toward it.
            Vector2 n = FromB2(wm.normal);
            if (PhysicsWorld::Get().SideOf(k, k->GetFixtureA()) == self) n = -n;
            for (int i = 0; i < m->pointCount; i++)
                c.contacts_.push_back(
                    {FromB2(wm.points[i]), n, wm.separations[i], m->points[i].normalImpulse, m->points[i].tangentImpulse});
        }
    }
    Vector2 rel = p.impactVelocity;  // b relative to a
    if (phase != Phase::Begin) {
        b2Vec2 at = c.contacts_.empty() ? ToB2(p.a->bounds().center) : ToB2(c.contacts_[0].point);
        rel = VelocityAt(p.b, at) - VelocityAt(p.a, at);
    }
    c.relativeVelocity_ = c.seenByA_ ? rel : -rel;
}

bool ContactTracker::Hear(Pair& p, Phase phase, Component* k, Collider* other) {
    if (p.trigger) {
        if (phase == Phase::Begin) k->OnTriggerBegin(other);
        else if (phase == Phase::Stay) k->OnTriggerStay(other);
        else k->OnTriggerEnd(other);
    } else {
        if (phase == Phase::Begin) k->OnCollisionBegin(seen_);
        else if (phase == Phase::Stay) k->OnCollisionStay(seen_);
        else k->OnCollisionEnd(seen_);
    }
    return Alive(p);
}

bool ContactTracker::HearLive(Pair& p, Phase phase, SceneObject* o, size_t from, Collider* other) {
    const auto& comps = o->components();
    for (size_t i = from, n = comps.size(); i < n && i < comps.size(); i++) {
        Component* k = comps[i].get();
        // The physics components themselves hear nothing (they are final and override no hook).
        if (IsPhysicsPart(k) || !k->isActiveAndEnabled()) continue;
        if (!Hear(p, phase, k, other)) return false;
    }
    return true;
}

bool ContactTracker::HearOwn(Pair& p, Phase phase, Collider* self, Collider* other) {
    // The collider keeps its object's hearers until the object's components change.
    SceneObject* o = self->gameObject();
    uint32_t state = o->stateVersion();
    if (self->hearState_ != state) {
        self->hearers_.clear();
        for (const auto& c : o->components())
            if (!IsPhysicsPart(c.get())) self->hearers_.push_back({c.get(), 0});
        self->hearState_ = state;
        self->deafAll_ = self->hearers_.empty() ? 0xff : 0;
    }
    const uint8_t hook = uint8_t(1u << (int(phase) + (p.trigger ? 3 : 0)));
    if (self->deafAll_ & hook) return true;
    for (size_t i = 0; i < self->hearers_.size(); i++) {
        if (self->hearers_[i].deaf & hook) continue;
        Component* k = self->hearers_[i].component;
        if (!k->isActiveAndEnabled()) continue;
        Component::contactHookUnheard = nullptr;
        if (!Hear(p, phase, k, other)) return false;
        if (Component::contactHookUnheard == k) {
            self->hearers_[i].deaf |= hook;
            uint8_t all = 0xff;
            for (const Collider::Hearer& h : self->hearers_) all &= h.deaf;
            self->deafAll_ = all;
        }
        if (o->stateVersion() != state) {
            // The hook changed the object: go on over its components as they are now, after k.
            const auto& comps = o->components();
            for (size_t at = 0; at < comps.size(); at++)
                if (comps[at].get() == k) return HearLive(p, phase, o, at + 1, other);
            return true;  // k went: where the rest stands is unknown, so it waits for the next step
        }
    }
    return true;
}

void ContactTracker::Send(Pair& p, Phase phase) {
    current_ = &p;
    for (int side = 0; side < 2; side++) {
        Collider* self = side == 0 ? p.a : p.b;
        Collider* other = side == 0 ? p.b : p.a;
        RigidBody* rb = self->attachedRigidbody();
        if (!p.trigger) {
            seen_.collider = self;
            seen_.otherCollider = other;
            seen_.rigidbody = rb;
            seen_.otherRigidbody = other->attachedRigidbody();
            seen_.pair_ = &p;
            seen_.seenByA_ = side == 0;
            seen_.phase_ = int(phase);
        }
        // The collider's own object hears it, then its body's object when that is another one
        // (colliders on their body's own object are the ones the body watches for them).
        SceneObject* bodyObject = rb && self->watchSlot_ >= 0 ? rb->gameObject() : nullptr;
        if (!HearOwn(p, phase, self, other) || (bodyObject && !HearLive(p, phase, bodyObject, 0, other))) break;
    }
    current_ = nullptr;
    seen_.pair_ = nullptr;
}

// ---- what a hook reads ----

Collision::Collision(const Collision& o) { *this = o; }

Collision& Collision::operator=(const Collision& o) {
    if (this == &o) return *this;
    o.Read();
    collider = o.collider;
    otherCollider = o.otherCollider;
    rigidbody = o.rigidbody;
    otherRigidbody = o.otherRigidbody;
    seenByA_ = o.seenByA_;
    phase_ = o.phase_;
    pair_ = nullptr;
    relativeVelocity_ = o.relativeVelocity_;
    contacts_ = o.contacts_;
    return *this;
}

void Collision::Read() const {
    if (pair_) ContactTracker::Read(*this);
}

Vector2 Collision::relativeVelocity() const {
    Read();
    return relativeVelocity_;
}

const std::vector<ContactPoint>& Collision::contacts() const {
    Read();
    return contacts_;
}
