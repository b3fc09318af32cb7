/*
 * Decides when a gun fires and in which direction, then carries out the shot. Activation comes
 * from an item, a unit or a direct call; held and unit guns must pass the Paced check on
 * currentTimeload, while a gun without a user skips it. The paths meet in Shoot, which branches on
 * Raycast: HitScan deals damage at once and flies a tracer for show, Launch spawns a body and
 * pushes it. A separate component turns a gun sprite towards a target.
 */
#include "items/firearms/shooter.h"

#include <cmath>

#include "items/activity_item.h"
#include "items/item_controller.h"
#include "items/firearms/projectile.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "platform/time/tween.h"
#include "pools/game_object_extension.h"
#include "units/activity_unit.h"
#include "units/body_parts.h"
#include "units/status_items.h"
#include "units/unit.h"

namespace {
// Vectors too short to have a direction become zero, which avoids dividing by a length near zero.
Vector2 Normal(Vector2 v) { return v.Magnitude() > 0.00001f ? v.Normalized() : Vector2{0, 0}; }
}  // namespace

void Shooter::Start() {
    currentTimeload = FightOnStart ? ReloadTime : 0;
    // An empty mask would match no layer, so 0 is taken as not set and replaced by the player
    // mask.
    if (ImpactLayer == 0) ImpactLayer = StatusItems::PlayerMask();
}

const ItemController* Shooter::Item() const { return activityItem ? activityItem->itemController.Get() : nullptr; }

Vector2 Shooter::Muzzle() const { return Vector2(pivotSpam ? pivotSpam->position() : transform()->position()); }

// Sources are tried in order: the line from the centre through the muzzle, the item's own
// direction, and the object's right axis when there is no item.
Vector2 Shooter::ItemDirection() const {
    if (localArm) return Muzzle() - Vector2(CenterPosition());
    if (activityItem) return Vector2(activityItem->DirectionVector());
    return transform()->right();
}

// The item's user takes precedence; the unit stored by OnActiveUnit counts when there is no item.
const Unit* Shooter::Owner() const {
    if (const ItemController* item = Item()) return item->User();
    return activityUnit ? activityUnit->unit.Get() : nullptr;
}

float Shooter::TracerSeconds(Vector2 from, Vector2 to, float speed) {
    // A distance of 30 at speed 1500 takes 0.02 seconds.
    return speed > 0 ? Vector2::Distance(from, to) / speed : 0;
}

void Shooter::OnActiveItem(Ref<ActivityItem> payload) {
    ActionBase::OnActiveItem(payload);
    const ItemController* item = Item();
    if (!item || !item->user) {
        // With the speed at 0 a launched body gets no push, and a hit-scan tracer has no flight
        // time and is despawned at once.
        bool still = payload && payload->DestroyInActivedNoUser;
        Shoot(ItemDirection(), still ? 0 : vanTocBullet);
        return;
    }
    if (!Paced(currentTimeload, ReloadTime)) return;
    const ActivityUnit* holder = item->user->activityUnit.Get();
    // A smart arm aims from the centre at the target's main position instead of along the barrel.
    if (SmartArm && holder && holder->TargetEnemy()) {
        Shoot(holder->TargetEnemy()->PosMain() - Vector2(CenterPosition()), vanTocBullet);
        return;
    }
    Shoot(ItemDirection(), vanTocBullet);
    if (payload && payload->DestroyInActivedNoUser)
        Routines::Start(this, [](Ref<SceneObject> self) -> Routine {
            // The object is passed as a coroutine parameter and not captured: the temporary lambda
            // is destroyed after the call, while parameters live on in the coroutine across the
            // wait.
            co_await Wait(DestroyAfterShotSeconds);
            if (self) GameObjectExtension::Despawn(self.Get());
        }(Ref<SceneObject>(gameObject())));
}

void Shooter::Update() {
    const ItemController* item = activityItem ? Item() : nullptr;
    // The item activity is looked up on this object until one is found, then kept. A gun without
    // one leaves here, so a unit's built-in gun is not fired from Update.
    if (!activityItem) {
        ActivityItem* own = GetComponent<ActivityItem>();
        if (!own) return;
        activityItem.Reset(own);
        item = Item();
    }
    if (!item || !item->user) return;
    const ActivityUnit* holder = item->user->activityUnit.Get();
    if (holder && holder->ReadyFight && holder->TargetEnemy() && !item->user->isDeath) OnActiveItem(activityItem);
}

void Shooter::OnActiveUnit(Ref<ActivityUnit> payload) {
    if (!payload || !payload->TargetEnemy() || !payload->unit) return;
    // Stored before the shot because Owner() reads it during the hit scan to let the ray pass the
    // shooter's own parts.
    activityUnit = payload;
    if (!Paced(currentTimeload, ReloadTime)) return;
    payload->unit->UpdateAnimAtkOrWalk(true);
    SceneObject* bullet = Shoot(payload->TargetEnemy()->PosMain() - Muzzle(), vanTocBullet);
    // Hit-scan mode returns null, so this applies to launched bodies: without it the bullet could
    // collide with the unit that fired it.
    if (bullet)
        if (Collider* c = bullet->GetComponent<Collider>()) payload->unit->IgnoreCollisionsWithBodys(c);
}

void Shooter::OnActive() {
    if (Paced(currentTimeload, ReloadTime)) EnforceActive();
}

void Shooter::EnforceActive() {
    Transform* marker = DirectionPoint();
    // Without a marker the shot goes from the centre through the muzzle.
    Vector2 to = marker ? Vector2(marker->position()) : Muzzle();
    Shoot(to - Vector2(CenterPosition()), vanTocBullet);
}

SceneObject* Shooter::Shoot(Vector2 direction, float Vantoc) {
    if (particle) particle->Play();
    return Raycast ? HitScan(direction, Vantoc) : Launch(direction, Vantoc);
}

void Shooter::FlyTracer(Vector2 to, float Vantoc) {
    auto tracer = bulletObj.Get();
    if (!tracer) return;
    Vector2 from = Muzzle();
    SceneObject* t = GameObjectExtension::Spawn(tracer, {from.x, from.y, 0});
    if (!t) return;
    Vector2 d = to - from;
    // The tracer's right axis is turned along its path: an offset of (0, 5) gives 90 degrees. A
    // zero offset keeps the spawned rotation.
    if (d.Magnitude() > 0.00001f) t->transform()->SetEulerAngles({0, 0, std::atan2(d.y, d.x) * Mathf::Rad2Deg});
    // The tracer may be gone before the tween completes, so the callback holds a Ref and checks
    // it.
    Ref<SceneObject> keep(t);
    float seconds = TracerSeconds(from, to, Vantoc);
    if (seconds <= 0) {
        GameObjectExtension::Despawn(t);
        return;
    }
    Tweens::Move(t->transform(), {to.x, to.y, 0}, seconds).OnComplete([keep] {
        if (keep) GameObjectExtension::Despawn(keep.Get());
    });
}

// Walks the hits in the order returned and takes the first body part that belongs to a unit other
// than the shooter. That one part receives the damage, together with the points of the whole cast,
// and the push along the ray.
SceneObject* Shooter::HitScan(Vector2 direction, float Vantoc) {
    Vector2 from = Muzzle(), dir = Normal(direction);
    std::vector<RaycastHit> hits = Physics::CircleCastAll(from, rangeSphereCast, dir, rangeRayCast, ImpactLayer);
    const Unit* own = Owner();
    BodyParts* struck = nullptr;
    for (const RaycastHit& h : hits) {
        BodyParts* bp = StatusItems::TouchedPart(h.collider->gameObject(), true);
        if (bp && bp->mainBody && bp->mainBody.Get() != own) {
            struck = bp;
            break;
        }
    }
    if (struck) {
        struck->TakeDmg(dmg(), Points(hits), nullptr, CanBreakMesh(), breakMesh(), true);
        struck->AddForceImpact(ForceImpact(), dir);
        Vector3 at = struck->transform()->position();
        if (auto fx = FxImpact.Get()) GameObjectExtension::DespawnDelay(GameObjectExtension::Spawn(fx, at), TimeFxImpactDelay);
        FlyTracer(Vector2(at), Vantoc);
        OnShootedWithBody.Invoke(Ref<BodyParts>(struck));
    } else {
        // A shot that reaches no living unit still shows its tracer up to the first wall.
        RaycastHit wall = Physics::Raycast(from, dir, rangeRayCast, BlockLayer);
        Transform* marker = DirectionPoint();
        // The tracer ends at the wall if there is one, else at full range along the marker's right
        // axis, or along the shot direction when there is no marker.
        Vector2 end = wall ? wall.point : (marker ? Vector2(marker->position()) + marker->right() * rangeRayCast : from + dir * rangeRayCast);
        FlyTracer(end, Vantoc);
    }
    OnShooted.Invoke();
    return nullptr;
}

SceneObject* Shooter::Launch(Vector2 direction, float Vantoc) {
    auto prefab = bulletObj.Get();
    if (!prefab) return nullptr;
    Vector2 from = Muzzle();
    SceneObject* bullet = GameObjectExtension::Spawn(prefab, {from.x, from.y, 0});
    if (!bullet) return nullptr;
    RigidBody* rb = bullet->GetComponent<RigidBody>();
    if (!rb) {
        GameObjectExtension::Despawn(bullet);
        OnShooted.Invoke();
        return bullet;
    }
    // In this class the name means the bool member, which hides the type of the same name; that is
    // why the lookup below has to spell out the class keyword.
    if (ProjectileTrigger)
        // A spray carries its trigger bullet on the particle system below the flying body.
        if (auto* pt = bullet->GetComponentInChildren<class ProjectileTrigger>()) pt->Init(dmg(), ForceImpact(), CanBreakMesh(), breakMesh());
    Vector2 dir = Normal(direction);
    // The body is turned to its course before the push. With a zero direction it keeps its
    // rotation and the force is zero as well.
    if (dir.Magnitude() > 0) rb->SetRotation(std::atan2(dir.y, dir.x) * Mathf::Rad2Deg);
    rb->AddForce(dir * Vantoc, ForceMode::Force);
    OnShooted.Invoke();
    return bullet;
}

// The side is judged from the parent's x, not the gun's. With gun and parent at the origin, a
// target at (1, 1) gives 45 degrees; one at (-1, 1) gives 135 plus a half turn, 315.
float TransformRotateGun::FacingAngle(Vector2 gun, Vector2 target, float parentX) {
    Vector2 d = Normal(target - gun);
    float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    return target.x - parentX < 0 ? a + 180 : a;
}

void TransformRotateGun::OnLockup(Transform* target) {
    if (!target) return;
    Transform* parent = transform()->parent();
    // A gun without a parent uses its own x for the side test.
    float px = parent ? parent->position().x : transform()->position().x;
    transform()->SetEulerAngles({0, 0, FacingAngle(Vector2(transform()->position()), Vector2(target->position()), px)});
}

void TransformRotateGun::OnActiveLocking(Ref<ActivityUnit> activityUnit) {
    Unit* target = activityUnit ? activityUnit->TargetEnemy() : nullptr;
    // The aim point is the target's main movement body; a target without one leaves the rotation
    // unchanged.
    if (target && target->rgMainMovement) OnLockup(target->rgMainMovement->transform());
}

REFLECT(Shooter, ActionBase, FIELD(ReloadTime), FIELD(bulletObj), FIELD(pivotSpam), FIELD(Raycast),
        FIELD(ProjectileTrigger), FIELD(rangeRayCast), FIELD(rangeSphereCast), FIELD(vanTocBullet), FIELD(ImpactLayer),
        FIELD(BlockLayer), FIELD(particle), FIELD(currentTimeload), FIELD(localArm), FIELD(SmartArm),
        FIELD(FightOnStart), FIELD(OnShootedWithBody), FIELD(OnShooted), FIELD(FxImpact), FIELD(TimeFxImpactDelay))
REFLECT(TransformRotateGun, Component, FIELD(speed), METHOD(OnActiveLocking))
