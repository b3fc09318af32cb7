/*
 * Finds what a rope end can grip at a point, remembers it, and tells later whether that grip still
 * stands. A search picks a collider and records the gripped point together with the collider's
 * activation epoch; the check compares against that record. The joint helpers at the end take down
 * what was tied to a hold.
 */
#include "items/ropes/rope_hold.h"

#include <limits>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/layers.h"

RigidBody* RopeHold::body() const { return collider ? collider->attachedRigidbody() : nullptr; }

bool RopeHold::Holds() const {
    Collider* c = collider.Get();
    if (!c || c->IsDestroyQueued() || !c->InWorld() || !c->isActiveAndEnabled()) return false;
    // A collider that is active now but in another activation than the recorded one no longer
    // counts as the thing that was gripped.
    if (c->activationEpoch() != epoch) return false;
    RigidBody* b = c->attachedRigidbody();
    // No body means a fixed collider, which holds by itself.
    return !b || (b->isActiveAndEnabled() && !b->IsDestroyQueued());
}

RopeHold RopeHold::At(Collider* collider, Vector2 point) {
    RopeHold h;
    if (!collider) return h;
    h.collider.Reset(collider);
    h.point = collider->ClosestPoint(point);
    h.epoch = collider->activationEpoch();
    return h;
}

RopeHold RopeHold::Find(Vector2 point, float radius, const SceneObject* ignore) {
    const int ropeLayer = Layers::NameToLayer("Rope");
    Collider* best = nullptr;
    bool bestMoves = false;
    float bestDist = std::numeric_limits<float>::infinity();
    for (Collider* c : Physics::OverlapCircleAll(point, radius)) {
        if (c->isTrigger() || c->gameObject()->layer() == ropeLayer) continue;
        if (ignore && c->transform()->IsChildOf(ignore->transform())) continue;
        bool moves = c->attachedRigidbody() && c->attachedRigidbody()->bodyType() != RigidBodyType::Static;
        float d = (c->ClosestPoint(point) - point).Magnitude();
        // Something movable beats something static whatever the distance: a crate 0.3 away wins
        // over ground 0.1 away. Within the same kind the nearer one wins, and a tie keeps the
        // first found.
        if (best && (bestMoves && !moves)) continue;
        if (best && moves == bestMoves && d >= bestDist) continue;
        best = c;
        bestMoves = moves;
        bestDist = d;
    }
    // With nothing found this passes null, and At returns an empty hold.
    return At(best, point);
}

void Ropes::RemoveJoint(Joint* joint) {
    if (!joint) return;
    // Disabled first so that the joint stops acting at once, even if its destruction is carried
    // out later.
    joint->SetEnabled(false);
    ::Destroy(joint);
}

void Ropes::RemoveJoints(std::vector<Ref<Joint>>& joints) {
    for (const Ref<Joint>& j : joints) RemoveJoint(j.Get());
    joints.clear();
}
