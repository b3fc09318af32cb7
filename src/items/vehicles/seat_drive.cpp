/*
 * Seats one unit at a time by fixing its main body to the vehicle's body with a joint made on the
 * spot. A touch on the trigger leads to TakeSeat, and Update calls FreeSeat once the occupant is
 * no longer present. Taking and freeing mirror each other: joint, trigger and ignored collisions
 * are all set by one and undone by the other.
 */
#include "items/vehicles/seat_drive.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "units/body_parts.h"
#include "units/status_items.h"
#include "units/unit.h"

namespace {
bool Present(const Unit* u) { return u && !u->isDeath && u->gameObject()->activeInHierarchy(); }
}  // namespace

void SeatDrive::OnTriggerBegin(Collider* other) {
    if (unit || !other || !StatusItems::InMask(isImpact, other->gameObject()->layer())) return;
    BodyParts* bp = StatusItems::TouchedPart(other->gameObject(), true);
    if (bp) TakeSeat(bp->MainBody());
}

bool SeatDrive::TakeSeat(Unit* candidate) {
    // All conditions are checked before anything changes, so a refused unit leaves the seat as it
    // was.
    if (unit || !Present(candidate) || !candidate->IsSeat || !candidate->rgMainMovement || !rigidbody2D) return false;
    unit.Reset(candidate);
    occupied_ = true;
    auto* joint = candidate->rgMainMovement->gameObject()->AddComponent<FixedJoint>();
    // Automatic anchors are turned off before both are set to zero, which joins the two bodies at
    // their origins.
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetAnchor({0, 0});
    joint->SetConnectedAnchor({0, 0});
    joint->SetConnectedBody(rigidbody2D.Get());
    joint_.Reset(joint);
    if (triggerCol) triggerCol->SetEnabled(false);
    std::erase_if(IgnoreColliders, [](const Ref<Collider>& c) { return !c; });
    SetIgnored(candidate, true);
    return true;
}

void SeatDrive::SetIgnored(Unit* u, bool ignore) {
    for (const Ref<Collider>& c : IgnoreColliders)
        if (c) u->IgnoreCollisionsWithBodys(c.Get(), ignore);
}

void SeatDrive::FreeSeat() {
    if (joint_) Destroy(joint_.Get());
    joint_.Reset(nullptr);
    // The collisions must be restored while unit still points at the occupant, so this comes
    // before the reset.
    if (unit) SetIgnored(unit.Get(), false);
    unit.Reset(nullptr);
    occupied_ = false;
    if (triggerCol) triggerCol->SetEnabled(true);
}

void SeatDrive::Update() {
    // The seated unit died or was taken out of the battle: the seat is free again.
    if (occupied_ && !Present(unit.Get())) FreeSeat();
}

REFLECT(SeatDrive, Component, FIELD(unit), FIELD(isImpact), FIELD(rigidbody2D), FIELD(triggerCol),
        FIELD(IgnoreColliders), METHOD(FreeSeat))
