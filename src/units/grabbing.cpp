#include "units/grabbing.h"

#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigid_body.h"

void Grabbing::Awake() {
    if (!collider2D) collider2D.Reset(GetComponent<CircleCollider>());
    if (!hand) hand.Reset(GetComponent<RigidBody>());
}

void Grabbing::HoldingItem(SceneObject* go) {
    if (collider2D) collider2D->SetEnabled(false);
    if (!go || !go->GetComponent<RigidBody>()) return;
    currentlyHolding.Reset(go);
    auto* fixed = go->AddComponent<FixedJoint>();
    fixed->SetAutoConfigureConnectedAnchor(false);
    // The item's origin sits where the hand's own circle is (the hand end of the limb).
    fixed->SetConnectedAnchor(collider2D ? collider2D->offset() : Vector2{0, 0});
    fixed->SetAnchor({0, 0});
    fixed->SetConnectedBody(hand.Get());
}

void Grabbing::UpdateGrab() {
    // The hand is free again whether or not the joint was already gone by other means.
    if (collider2D) collider2D->SetEnabled(true);
    if (!currentlyHolding) return;
    for (FixedJoint* j : currentlyHolding->GetComponents<FixedJoint>()) {
        if (j->connectedBody() != hand.Get() || j->IsDestroyQueued()) continue;
        j->SetEnabled(false);  // out of the world now, gone at the end of the frame
        Destroy(j);
    }
    joint.Reset();
    currentlyHolding.Reset();
}

REFLECT(Grabbing, Component, FIELD(hand), FIELD(isLeftOrRight), FIELD(collider2D), METHOD(UpdateGrab))
