/*
 * Turns a direction into a goal angle and moves the body a share of the way each frame, so the arm
 * slows as it nears: at speed 0.2 a gap of 90 degrees becomes 72.
 */
#include "units/arms.h"

#include <cmath>

#include "platform/physics/rigid_body.h"
#include "units/angle_approach.h"

void Arms::Start() {
    if (!rb) rb.Reset(GetComponent<RigidBody>());
}

void Arms::Update() { UpdateRotation(); }

void Arms::UpdateRotation() {
    if (!rb) return;
    Vector2 dir{difference.x, difference.y};
    if (dir.x * dir.x + dir.y * dir.y < 1e-10f) return;
    if (transform()->lossyScale().x < 0) dir.x = -dir.x;
    // Rotation 0 points down: (0, -1) gives 0, (1, 0) gives 90 and its mirror (-1, 0) gives -90.
    float goal = std::atan2(dir.x, -dir.y) * Mathf::Rad2Deg;
    if (AngleApproach::Settled(rb->rotation(), goal, rb->angularVelocity())) return;  // let it sleep
    rb->MoveRotation(AngleApproach::Step(rb->rotation(), goal, speed));
}

void Arms::OnJointBreak(Joint*) {
    if (IsDisableInBreakJoint) SetEnabled(false);
}

REFLECT(Arms, Component, FIELD(speed), FIELD(difference), FIELD(rb), FIELD(IsDisableInBreakJoint),
        FIELD(isLeftOrRight), METHOD(UpdateRotation))
