#include "platform/physics/contacts.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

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
    if (auto it = byKey_.find(key); it != byKey_.end()) return it->second.get();
    if (!create) return nullptr;
    std::unique_ptr<Pair> p;
    if (spare_.empty()) {
        p = std::make_unique<Pair>();
    } else {
        p = std::move(spare_.back());
        spare_.pop_back();
        p->touching.clear();
        p->wasTouching = p->overlapSeen = false;
        p->impactVelocity = {};
    }
    if (y->GetInstanceID() < x->GetInstanceID()) std::swap(x, y);
    p->a = x;
    p->b = y;
    p->lifeA = x->Life();
    p->lifeB = y->Life();
    p->key = key;
    p->trigger = x->isTrigger() || y->isTrigger();
    Pair* raw = p.get();
    order_.push_back(raw);
    byKey_.emplace(key, std::move(p));
    return raw;
}

void ContactTracker::BeginContact(b2Contact* c) {
    Collider* x = ColliderOf(c->GetFixtureA());
    Collider* y = ColliderOf(c->GetFixtureB());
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

void ContactTracker::EndContact(b2Contact* c) {
    Collider* x = ColliderOf(c->GetFixtureA());
    Collider* y = ColliderOf(c->GetFixtureB());
    if (!x || !y) return;
    Pair* p = Find(x, y, false);
    if (!p) return;
    // A hook is tearing this contact down: what it hears is read before it goes.
    if (p == current_ && seen_.pair_) Read(seen_);
    std::erase(p->touching, c);
}

void ContactTracker::Overlapping(Collider* x, Collider* y) {
    if (x && y && x != y) Find(x, y, true)->overlapSeen = true;
}

bool ContactTracker::Alive(const Pair& p) {
    return p.lifeA->object && p.lifeB->object && !Leaving(p.a) && !Leaving(p.b);
}

void ContactTracker::Dispatch() {
    std::sort(order_.begin() + long(settled_), order_.end(), [](const Pair* x, const Pair* y) { return x->key < y->key; });
    for (size_t i = 0, n = order_.size(); i < n; i++) {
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
        auto it = byKey_.find(p->key);
        p->lifeA.reset();
        p->lifeB.reset();
        spare_.push_back(std::move(it->second));
        byKey_.erase(it);
        return true;
    });
    settled_ = order_.size();
}

bool ContactTracker::IsPhysicsPart(const Component* k, const Collider* self, const RigidBody* rb) {
    if (k == self || k == rb) return true;
    if (!rb) return false;
    for (const Collider* c : rb->colliders_)
        if (k == c) return true;
    for (const Joint* j : rb->joints_)
        if (k == j) return true;
    return false;
}

void ContactTracker::Read(const Collision& c) {
    const Pair& p = *static_cast<const Pair*>(c.pair_);
    c.pair_ = nullptr;
    c.contacts_.clear();
    c.relativeVelocity_ = {};
    // Read after a handler destroyed one side (and no contact of theirs was left to read from).
    if (!p.lifeA->object || !p.lifeB->object) return;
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
            if (ColliderOf(k->GetFixtureA()) == self) n = -n;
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
        // The collider's own object hears it, then its body's object when that is another one.
        SceneObject* hearers[2] = {self->gameObject(), nullptr};
        if (rb && rb->gameObject() != hearers[0]) hearers[1] = rb->gameObject();
        for (SceneObject* o : hearers) {
            if (!o) continue;
            const auto& comps = o->components();
            for (size_t i = 0, n = comps.size(); i < n && i < comps.size(); i++) {
                Component* k = comps[i].get();
                // The physics components themselves hear nothing (they are final and override no hook).
                if (IsPhysicsPart(k, self, rb) || !k->isActiveAndEnabled()) continue;
                if (p.trigger) {
                    if (phase == Phase::Begin) k->OnTriggerBegin(other);
                    else if (phase == Phase::Stay) k->OnTriggerStay(other);
                    else k->OnTriggerEnd(other);
                } else {
                    if (phase == Phase::Begin) k->OnCollisionBegin(seen_);
                    else if (phase == Phase::Stay) k->OnCollisionStay(seen_);
                    else k->OnCollisionEnd(seen_);
                }
                if (!Alive(p)) {
                    current_ = nullptr;
                    seen_.pair_ = nullptr;
                    return;
                }
            }
        }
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
