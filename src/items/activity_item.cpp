/*
 * Turns the panel's requests into flags and body constraints that Update acts on. Firing requests
 * only set isActive or isForceActive, and the next Update passes them through OnActive to the item
 * controller. Aiming sets isAimming and holds the item with a joint, while Update keeps rotating
 * it toward a unit. Freezing, weight and size act at once.
 */
#include "items/activity_item.h"

#include <cmath>

#include "items/item_controller.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "units/unit.h"
#include "units/unit_hooks.h"

void ActivityItem::Awake() {
    if (!itemController) itemController.Reset(GetComponent<ItemController>());
}

// The length differs by case: with a marker it is the distance from the item to the marker,
// without one it is the item's right axis. Normalize it where only the direction matters.
Vector3 ActivityItem::DirectionVector() const {
    Vector3 own = transform()->position();
    if (!DirectionPoint) {
        Vector2 r = transform()->right();
        return {r.x, r.y, 0};
    }
    Vector3 p = DirectionPoint->position();
    return {p.x - own.x, p.y - own.y, p.z - own.z};
}

// The one-shot flag is cleared by Update after a single firing, while the continuous one stays
// until it is switched off.
void ActivityItem::ActiveItem(bool avt, bool isOne) {
    if (isOne) isForceActive = avt;
    else isActive = avt;
}

void ActivityItem::HoldShoot() {
    // The clock advances only on calls made while holding, and the test is strict. With RateReload
    // 0.3 and frames of 0.2, a clock at 0 goes to 0.2, then 0.4, and the third call fires.
    if (currentReload > RateReload) {
        isForceActive = true;
        currentReload = 0;
    } else {
        currentReload += Time::deltaTime;
    }
}

void ActivityItem::UnActive() {
    // Aim off removes the joint too, so a switched-off item falls instead of hanging in the air.
    if (isAimming || targetJoint2D) StartLookAt(false);
    isAimming = false;
    isActive = false;
}

void ActivityItem::OnActive() {
    if (itemController) itemController->OnActiveItem(this);
}

// The flag changes even without an item controller; the constraint and the joint need one.
// Starting twice keeps the first joint instead of adding another.
void ActivityItem::StartLookAt(bool start) {
    isAimming = start;
    if (!itemController) return;
    RigidBody* rb = itemController->Rg.Get();
    if (start) {
        // Physics must not spin the item while LookAtTarget sets its angle. Adding the bit keeps
        // constraints that are already set.
        if (rb) rb->SetConstraints(rb->constraints() | RigidBodyConstraints::FreezeRotation);
        if (!targetJoint2D) {
            TargetJoint* j = itemController->gameObject()->AddComponent<TargetJoint>();
            j->SetAutoConfigureTarget(false);
            j->SetMaxForce(10000000);
            Vector3 p = itemController->transform()->position();
            // The target is the item's position at this moment, so the item is held where aiming
            // began.
            j->SetTarget({p.x, p.y});
            targetJoint2D.Reset(j);
        }
    } else {
        // Masks out the rotation bits alone, so a position freeze set elsewhere survives the end
        // of aiming.
        if (rb) rb->SetConstraints(RigidBodyConstraints(int(rb->constraints()) & ~int(RigidBodyConstraints::FreezeRotation)));
        if (targetJoint2D) Destroy(targetJoint2D.Get());
        // Emptying the ref lets the next start create a new joint.
        targetJoint2D.Reset(nullptr);
    }
}

void ActivityItem::LookAtTarget() {
    float dis = 0;
    Unit* u = CallHook(UnitHooks::Get().GetNearestUnitTo, transform()->position(), dis, nullptr);
    // A unit exactly at RangeLookAt is out of range, and the item then keeps its last angle.
    if (!u || !(dis < RangeLookAt) || !u->rgMainMovement) return;
    Vector3 own = transform()->position();
    Vector2 to = u->rgMainMovement->position();
    // A target 3 right and 3 up gives 45 degrees; a flipped item ends at 225.
    float angle = std::atan2(to.y - own.y, to.x - own.x) * Mathf::Rad2Deg;
    // A flipped item's muzzle points along its left: turned half round, it faces the target too.
    if (transform()->localScale().x < 0) angle += 180;
    transform()->SetEulerAngles({0, 0, angle});
}

void ActivityItem::Update() {
    if (isAimming) LookAtTarget();
    if (isActive) OnActive();
    // Handled apart from isActive, so a one-shot request during continuous fire activates the item
    // twice in that frame.
    if (isForceActive) {
        OnActive();
        isForceActive = false;
    }
}

void ActivityItem::Freeze() {
    RigidBody* rb = itemController ? itemController->Rg.Get() : nullptr;
    if (!rb) return;
    // Only a full freeze counts as frozen, so an item whose rotation alone is locked by aiming
    // gets frozen by the first press, not released.
    if (!HasAll(rb->constraints(), RigidBodyConstraints::FreezeAll)) {
        rb->SetConstraints(RigidBodyConstraints::FreezeAll);
    } else {
        rb->SetConstraints(RigidBodyConstraints::None);
        rb->AddForce({0, -ReleasePush}, ForceMode::Force);
    }
}

void ActivityItem::WeightLess(float ratio) {
    // The body and the stored Weight get the same capped value: with MaxWeight 1000, a request for
    // 1500 sets both to 1000.
    if (!itemController || !std::isfinite(ratio) || ratio <= 0) return;
    itemController->SetWeightless(std::min(ratio, MaxWeight));
    itemController->Weight = std::min(ratio, MaxWeight);
}

void ActivityItem::Resize(float x, float y) { transform()->SetLocalScale(SpawnScale::Clamp(x, y)); }

void ActivityItem::Flip() { SpawnScale::Mirror(transform()); }

void BombTargetActivity::OnActive() {
    if (itemController) itemController->OnActiveItem(this);
}

REFLECT(ActivityItem, Component, FIELD(itemController), FIELD(IsAutoAtkUIValued), FIELD(MaxWeight), FIELD(RangeLookAt),
        FIELD(DirectionPoint), FIELD(RateReload), FIELD(currentReload), FIELD(isAimming), FIELD(isActive),
        FIELD(DestroyInActivedNoUser), METHOD(FireOnce), METHOD(HoldShoot), METHOD(UnAcativeItem), METHOD(UnActive),
        METHOD(StartLookAt), METHOD(Freeze), METHOD(WeightLess), METHOD(ResizeUniform), METHOD(Flip))
REFLECT(BombTargetActivity, ActivityItem)
