#include "items/vehicles/ufo_line.h"

#include "items/vehicles/ufo_action.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"

void UFOLine::OnTriggerBegin(Collider* other) {
    if (!UFOAction || !UFOAction->Catch(other)) return;
    if (RigidBody* rb = other->attachedRigidbody()) rb->SetGravityScale(gravityLift);
}

void UFOLine::OnTriggerEnd(Collider* other) {
    if (UFOAction) UFOAction->Release(other);
}

// A beam switched off (its ship gone) holds nobody up.
void UFOLine::OnDisable() {
    if (UFOAction) UFOAction->ReleaseAll();
}

REFLECT(UFOLine, Component, FIELD(UFOAction), FIELD(gravityLift))
