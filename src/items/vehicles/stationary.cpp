/*
 * Aims a gun at the nearest unit and leaves the firing to a shooter. Unless OnParentActive hands
 * the timing to outside calls, Update runs FindTarget: Target picks the unit, the gun's world
 * angle is set, and Active then triggers the shooter. Without a target the gun keeps its angle and
 * no shot is asked for.
 */
#include "items/vehicles/stationary.h"

#include <algorithm>
#include <cmath>

#include "items/firearms/shooter.h"
#include "items/item_hooks.h"
#include "items/vehicles/seat_drive.h"
#include "platform/base/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "units/unit.h"

void Stationary::Awake() {
    // std::clamp needs a low limit that is not above the high one, and NaN would pass the plain
    // comparisons, so bad limits become 0 and 0 before ClampedAngle uses them.
    if (!std::isfinite(MinAngle) || !std::isfinite(MaxAngle) || MinAngle > MaxAngle || MinAngle < -360 ||
        MaxAngle > 360) {
        Log::Error("Stationary '" + gameObject()->name() +
                   "': MinAngle and MaxAngle must be finite, from -360 to 360, MinAngle not above MaxAngle; it holds "
                   "its gun level");
        MinAngle = MaxAngle = 0;
    }
}

void Stationary::Update() {
    if (!OnParentActive) FindTarget();
}

Unit* Stationary::Target() const {
    std::vector<Unit*> skip;
    if (seatDrive && seatDrive->Seated()) skip.push_back(seatDrive->Seated());
    for (const Ref<Unit>& u : unitsMain)
        if (u) skip.push_back(u.Get());
    float dis = 0;
    Transform* from = Gun ? Gun->transform() : transform();
    return CallHook(ItemHooks::Get().GetNearestUnitExcept, from->position(), dis, skip);
}

float Stationary::ClampedAngle(Vector2 gun, Vector2 target) const {
    Vector2 d = target - gun;
    float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // With limits of -5 and 170, a target straight below lies at -90 degrees and the gun stops at
    // -5.
    return std::clamp(a, MinAngle, MaxAngle);
}

void Stationary::FindTarget() {
    Unit* target = Target();
    if (!target) return;
    Transform* gun = Gun ? Gun->transform() : transform();
    Vector2 at = target->PosMain();
    if (IsLookAt) {
        // Free aim is measured from the parent, or from this object when it is a root, and skips
        // the limits.
        Transform* parent = transform()->parent() ? transform()->parent() : transform();
        Vector2 p(parent->position());
        gun->SetEulerAngles({0, 0, TransformRotateGun::FacingAngle(p, at, p.x)});
    } else {
        gun->SetEulerAngles({0, 0, ClampedAngle(Vector2(gun->position()), at)});
    }
    Active();
}

void Stationary::Active() {
    if (shooter) shooter->OnActive();
}

REFLECT(Stationary, Component, FIELD(Gun), FIELD(shooter), FIELD(MaxAngle), FIELD(MinAngle), FIELD(OnParentActive),
        FIELD(IsLookAt), FIELD(unitsMain), FIELD(seatDrive), METHOD(FindTarget), METHOD(Active))
