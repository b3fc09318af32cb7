#include "platform/physics/contacts.h"

#include <algorithm>

#include "platform/physics/collider.h"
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
    auto p = std::make_unique<Pair>();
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
    if (Pair* p = Find(x, y, false)) std::erase(p->touching, c);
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
        byKey_.erase(p->key);
        return true;
    });
    settled_ = order_.size();
}

void ContactTracker::Fill(const Pair& p, Phase phase) {
    Collision& ca = seenByA_;
    Collision& cb = seenByB_;
    ca.collider = cb.otherCollider = p.a;
    cb.collider = ca.otherCollider = p.b;
    ca.rigidbody = cb.otherRigidbody = p.a->attachedRigidbody();
    cb.rigidbody = ca.otherRigidbody = p.b->attachedRigidbody();
    ca.contacts.clear();
    cb.contacts.clear();
    if (phase != Phase::End) {
        for (b2Contact* c : p.touching) {
            const b2Manifold* m = c->GetManifold();
            if (m->pointCount == 0) continue;
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            // Box2D's normal runs from its fixture A to B; a hook's runs from the other toward it.
            Vector2 towardA = ColliderOf(c->GetFixtureA()) == p.a ? -FromB2(wm.normal) : FromB2(wm.normal);
            for (int k = 0; k < m->pointCount; k++) {
                ContactPoint cp{FromB2(wm.points[k]), towardA, wm.separations[k], m->points[k].normalImpulse,
                                m->points[k].tangentImpulse};
                ca.contacts.push_back(cp);
                cp.normal = -towardA;
                cb.contacts.push_back(cp);
            }
        }
    }
    Vector2 rel = p.impactVelocity;
    if (phase != Phase::Begin) {
        b2Vec2 at = ca.contacts.empty() ? ToB2(p.a->bounds().center) : ToB2(ca.contacts[0].point);
        rel = VelocityAt(p.b, at) - VelocityAt(p.a, at);
    }
    ca.relativeVelocity = rel;
    cb.relativeVelocity = -rel;
}

void ContactTracker::Send(Pair& p, Phase phase) {
    if (!p.trigger) Fill(p, phase);
    for (int side = 0; side < 2; side++) {
        Collider* self = side == 0 ? p.a : p.b;
        Collider* other = side == 0 ? p.b : p.a;
        const Collision& seen = side == 0 ? seenByA_ : seenByB_;
        // The collider's own object hears it, then its body's object when that is another one.
        SceneObject* hearers[2] = {self->gameObject(), nullptr};
        if (RigidBody* rb = self->attachedRigidbody(); rb && rb->gameObject() != hearers[0])
            hearers[1] = rb->gameObject();
        for (SceneObject* o : hearers) {
            if (!o) continue;
            const auto& comps = o->components();
            for (size_t i = 0, n = comps.size(); i < n && i < comps.size(); i++) {
                Component* k = comps[i].get();
                if (!k->isActiveAndEnabled()) continue;
                if (p.trigger) {
                    if (phase == Phase::Begin) k->OnTriggerBegin(other);
                    else if (phase == Phase::Stay) k->OnTriggerStay(other);
                    else k->OnTriggerEnd(other);
                } else {
                    if (phase == Phase::Begin) k->OnCollisionBegin(seen);
                    else if (phase == Phase::Stay) k->OnCollisionStay(seen);
                    else k->OnCollisionEnd(seen);
                }
                if (!Alive(p)) return;
            }
        }
    }
}
