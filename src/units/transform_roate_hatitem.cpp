/*
 * Aims a head item at the main body of the target enemy by setting its rotation about z. The angle
 * is measured from the item, while the choice of side is measured from its parent.
 */
#include "units/transform_roate_hatitem.h"

#include <cmath>

#include "platform/physics/rigid_body.h"
#include "units/activity_unit.h"
#include "units/unit.h"

void TransformRoateHatitem::OnActiveLocking(Ref<ActivityUnit> activityUnit) {
    if (!activityUnit) return;
    Unit* target = activityUnit->TargetEnemy();
    if (target && target->rgMainMovement) OnLockup(target->rgMainMovement->transform());
}

void TransformRoateHatitem::OnLockup(Transform* target) {
    if (!target) return;
    Vector3 own = transform()->position(), to = target->position();
    Vector2 v{to.x - own.x, to.y - own.y};
    // A target on top of the item gives a zero vector, whose angle is 0, instead of a division by
    // almost nothing.
    v = v.Magnitude() <= 0.00001f ? Vector2{0, 0} : v.Normalized();
    float a = std::atan2(v.y, v.x) * Mathf::Rad2Deg;
    // On the left the angle turns by half a circle: 135 degrees becomes 315, the same as -45.
    if (View(to) < 0) a += 180;
    transform()->SetEulerAngles({0, 0, a});
}

float TransformRoateHatitem::View(Vector3 target) const {
    const Transform* p = transform()->parent();
    float px = p ? p->position().x : transform()->position().x;
    return target.x > px ? 1.0f : target.x < px ? -1.0f : 0.0f;
}

REFLECT(TransformRoateHatitem, Component, FIELD(speed), METHOD(OnActiveLocking))
