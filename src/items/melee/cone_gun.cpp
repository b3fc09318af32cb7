/*
 * Turns an activation into a delayed hit on everything in a sector. The item and unit entry points
 * decide whether a shot is due, then meet in one routine that waits, measures the cone and damages
 * the colliders in it. The reload timer is shared by both entry points, while each shot keeps its
 * own list of units already reported.
 */
#include "items/melee/cone_gun.h"

#include <algorithm>

#include "items/activity_item.h"
#include "items/item_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"
#include "units/activity_unit.h"
#include "units/body_parts.h"
#include "units/status_items.h"
#include "units/unit.h"

void ConeGun::Start() {
    currentTimeload = FightOnStart ? ReloadTime : 0;
    if (targetMask == 0) targetMask = StatusItems::PlayerMask();
}

// Compares against half the full angle: with viewAngle 60, a direction 29 degrees off the axis is
// in and one at exactly 30 is out. When either vector is almost zero the angle stays 0, so a body
// right on the centre counts as inside.
bool ConeGun::InCone(Vector2 axis, Vector2 direction, float viewAngle) {
    float angle = 0;
    if (axis.Magnitude() * direction.Magnitude() >= 0.00001f) angle = Vector2::Angle(axis, direction);
    return angle < viewAngle / 2;
}

void ConeGun::OnActiveItem(Ref<ActivityItem> payload) {
    ActionBase::OnActiveItem(payload);
    const ItemController* item = payload ? payload->itemController.Get() : nullptr;
    // Without a user the item fires at once, bypassing the reload timer.
    if (!item || !item->user) EnforceActive();
    else if (Paced(currentTimeload, ReloadTime)) Fire();
}

void ConeGun::OnActiveUnit(Ref<ActivityUnit> payload) {
    activityUnit = payload;
    if (!payload || !payload->TargetEnemy() || !payload->unit) return;
    if (!Paced(currentTimeload, ReloadTime)) return;
    payload->unit->UpdateAnimAtkOrWalk(true);
    Fire();
}

void ConeGun::Fire() {
    Ref<Unit> shooter(activityUnit && !activityItem ? activityUnit->unit.Get() : nullptr);
    Routines::Start(this, Cast(shooter));
}

Routine ConeGun::Cast(Ref<Unit> shooter) {
    if (particle) particle->Play();
    if (DelayCast > 0) co_await Wait(DelayCast);
    // Centre and muzzle are read after the wait, so the shot follows where the weapon points when
    // it lands, not when it was triggered.
    Vector3 c3 = CenterPosition();
    Vector2 c{c3.x, c3.y};
    Transform* muzzle = DirectionPoint();
    std::vector<const Unit*> reported;  // the body event fires once per unit a shot reaches
    Vector2 axis = muzzle ? Vector2{muzzle->position().x, muzzle->position().y} - c : transform()->right();
    for (Collider* col : Physics::OverlapCircleAll(c, range, targetMask)) {
        Vector3 p3 = col->transform()->position();
        Vector2 d = Vector2{p3.x, p3.y} - c;
        d = d.Magnitude() > 0.00001f ? d.Normalized() : Vector2{0, 0};
        if (!InCone(axis, d, viewAngle)) continue;
        BodyParts* bp = StatusItems::TouchedPart(col->gameObject(), true);
        if (!bp || (shooter && bp->mainBody.Get() == shooter.Get())) continue;
        bp->TakeDmg(dmg(), {col->ClosestPoint(c)}, nullptr, CanBreakMesh(), breakMesh(), true);
        bp->AddForceImpact(ForceImpact(), d);
        if (auto fx = FxObj.Get()) GameObjectExtension::DespawnDelay(GameObjectExtension::Spawn(fx, bp->transform()->position()), FxSeconds);
        // Damage and force above apply to each collider that passes, so a unit can be hurt through
        // several parts; from here on a unit already reported is skipped.
        if (std::find(reported.begin(), reported.end(), bp->mainBody.Get()) != reported.end()) continue;
        reported.push_back(bp->mainBody.Get());
        OnShootedWithBody.Invoke(Ref<BodyParts>(bp));
    }
    OnShooted.Invoke();
}

REFLECT(ConeGun, ActionBase, FIELD(range), FIELD(targetMask), FIELD(viewAngle), FIELD(ReloadTime), FIELD(particle),
        FIELD(currentTimeload), FIELD(FightOnStart), FIELD(FxObj), FIELD(DelayCast), FIELD(OnShooted),
        FIELD(OnShootedWithBody))
