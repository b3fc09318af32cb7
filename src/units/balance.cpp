#include "units/balance.h"

#include "platform/physics/rigid_body.h"
#include "platform/time/time.h"
#include "units/angle_approach.h"

void Balance::Start() {
    rb.Reset(GetComponent<RigidBody>());
    curForce = force;
}

void Balance::SetForce(bool isAvt) {
    curForce = isAvt ? force : 0;
    isDarg = !isAvt;
}

void Balance::FixedUpdate() {
    if (isDarg || !rb) return;
    // Turning a body wakes it: an upright, still part is left alone so a standing unit can sleep.
    if (AngleApproach::Settled(rb->rotation(), restingAngle, rb->angularVelocity())) return;
    rb->MoveRotation(AngleApproach::Step(rb->rotation(), restingAngle, curForce * Time::fixedDeltaTime));
}

void Balance::OnJointBreak(Joint*) {
    if (IsDisableInBreakJoint) SetEnabled(false);
}

REFLECT(Balance, Component, FIELD(restingAngle), FIELD(force), FIELD(curForce), FIELD(IsDisableInBreakJoint),
        FIELD(isDarg), FIELD(vantocHoiPhuc), METHOD(SetForce))
