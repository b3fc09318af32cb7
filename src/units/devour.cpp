/*
 * Checks, when the activity fires, that the target enemy is in reach of the unit's main body, then
 * casts a ray out of the mouth.
 */
#include "units/devour.h"

#include "platform/physics/physics.h"
#include "units/activity_unit.h"
#include "units/unit.h"

void Devour::OnActiveUnit(Ref<ActivityUnit> payload) {
    activity_ = payload;
    if (!activity_ || !activity_->unit || !pivot) return;
    Unit* target = activity_->TargetEnemy();
    if (!target || Vector2::Distance(activity_->unit->PosMain(), target->PosMain()) > rangeAttack) return;
    Vector3 from = pivot->position(), own = transform()->position();
    // The ray runs from this object's origin out through the pivot; the target only decides
    // whether it is cast.
    Physics::Raycast({from.x, from.y}, Vector2{from.x - own.x, from.y - own.y}, rangeAttack, ImpactLayer);
}

REFLECT(Devour, Component, FIELD(rangeAttack), FIELD(ImpactLayer), FIELD(pivot), METHOD(OnActiveUnit))
