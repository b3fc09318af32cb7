/*
 * Manages an item's physical state from creation through being held to its JSON description. Awake
 * gathers the bodies, joints and colliders, and the later steps work on those lists: Create sets
 * the masses, SetSimulated switches physics, IgnoreUser pairs colliders with the holder. OnPickup
 * combines them to move the item into a hand, and FlipWithUser repeats the part that depends on
 * the side the holder faces. Activation is passed on through events and the ActivityItem beside
 * it.
 */
#include "items/item_controller.h"

#include <cmath>

#include "items/activity_item.h"
#include "items/machines/machine_controller.h"
#include "items/vehicles/driving_controller.h"
#include "items/vehicles/seat_drive.h"
#include "platform/base/datetime.h"
#include "platform/base/guid.h"
#include "platform/physics/collider.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "pools/resource_collections.h"
#include "units/body_parts.h"
#include "units/grabbing.h"
#include "units/unit.h"
#include "util/extension_physics.h"

void ItemController::Awake() {
    if (!Rg) Rg.Reset(GetComponent<RigidBody>());
    // The lists are emptied first, so running Awake again does not enter a component twice.
    collider2Ds.clear();
    fixedJoint2Ds.clear();
    rigi2Ds.clear();
    for (Collider* c : GetComponentsInChildren<Collider>(true)) collider2Ds.emplace_back(c);
    for (FixedJoint* j : GetComponentsInChildren<FixedJoint>(true)) fixedJoint2Ds.emplace_back(j);
    for (RigidBody* r : GetComponentsInChildren<RigidBody>(true)) rigi2Ds.emplace_back(r);
}

void ItemController::OnCreated() { id = NewGuid() + DateTime::UtcNow().ToString(); }

ActivityItem* ItemController::Activity() {
    // A successful lookup is cached; a failed one is repeated on the next call, so a component
    // added later is still found.
    if (!activity_) activity_.Reset(GetComponent<ActivityItem>());
    return activity_.Get();
}

void ItemController::Create(const std::vector<Vector3>&) {
    // Each body gets the full Weight, it is not shared out: three bodies with Weight 2 make 6 in
    // total.
    for (const Ref<RigidBody>& r : rigi2Ds)
        if (r) r->SetMass(Weight);
    Vector3 s = transform()->localScale();
    OriginSize = {s.x, s.y};
    const ResourceCollections* c = ResourceCollections::Current();
    // The authored sprite stays when there is no resource collection or no sprite under codeName.
    if (model && c)
        if (SpritePtr sprite = c->GetResourceSprite(codeName, TypeResourceSprite::NONE)) model->sprite = sprite;
    gameObject()->SetName(codeName);
    user.Reset(nullptr);
}

void ItemController::SetWeightless(float ratio) {
    // Despite its name, ratio becomes the mass itself: 0.1 sets each body to 0.1 whatever Weight
    // is. Zero, negative and non-finite values are refused and leave the weightless flag alone.
    if (!std::isfinite(ratio) || ratio <= 0) return;
    for (const Ref<RigidBody>& r : rigi2Ds)
        if (r) r->SetMass(ratio);
    weightless = true;
}

void ItemController::OnActiveItem(ActivityItem* item) {
    if (item) OnActive.Invoke(Ref<ActivityItem>(item));
}

void ItemController::UnActive() {
    ActivityItem* a = Activity();
    if (!a) return;
    a->UnActive();
    UnActiveEvent.Invoke();
}

void ItemController::SetToArmWithJoint(float i) {
    if (!relativeBody) return;
    Transform* t = relativeBody->transform();
    Vector3 s = t->localScale();
    // Taking the absolute value first makes repeated calls harmless: a scale of -2 becomes 2 for a
    // positive i and stays -2 otherwise. An i of 0 counts as left.
    t->SetLocalScale({i > 0 ? std::fabs(s.x) : -std::fabs(s.x), s.y, s.z});
    Vector3 pos = i > 0 ? PosSpam : PosSpamL;
    relativeBody->SetLinearOffset({pos.x, pos.y});
    relativeBody->SetAngularOffset(i > 0 ? angularR : angularL);
}

// Places the body transform directly, where SetToArmWithJoint sets the joint's targets; 0 again
// means left.
void ItemController::SetToArm(float i) {
    transform()->SetLocalPosition({0, 0, 0});
    if (!body) return;
    body->SetLocalPosition(i > 0 ? PosSpam : PosSpamL);
    body->SetLocalEulerAngles(i > 0 ? RotSpam : RotSpamL);
}

// Joints are switched together with the bodies, so they do not pull while the item is being moved.
void ItemController::SetSimulated(bool on) {
    for (const Ref<RigidBody>& r : rigi2Ds)
        if (r) r->SetSimulated(on);
    for (const Ref<FixedJoint>& j : fixedJoint2Ds)
        if (j) j->SetEnabled(on);
}

// Covers each pairing of an item collider with a part's two colliders: 3 item colliders and 10
// complete parts make 60 pairs. The unit must not be null; both callers check it.
void ItemController::IgnoreUser(Unit* unit) {
    for (const Ref<BodyParts>& bp : unit->bodyParts) {
        if (!bp) continue;
        for (const Ref<Collider>& c : collider2Ds) {
            if (!c) continue;
            if (bp->polygonCollider) Physics::IgnoreCollision(c.Get(), bp->polygonCollider.Get());
            if (bp->BoneCollider) Physics::IgnoreCollision(c.Get(), bp->BoneCollider.Get());
        }
    }
}

// Moves the item into the hand while it is inactive and its physics is off, so bodies and joints
// do not react to the jump. The side offsets are set before simulation resumes, and the object is
// activated last, when user and collision pairs are in place.
void ItemController::OnPickup(Unit* unit, Grabbing* grabbing) {
    if (!unit || !grabbing) return;
    if (ActivityItem* a = Activity()) a->StartLookAt(false);
    Hand.Reset(grabbing->transform());
    gameObject()->SetActive(false);
    SetSimulated(false);
    Vector3 s = transform()->localScale();
    // A mirrored item is turned back to positive x before parenting, so the side it faces comes
    // from the hand and SetToArmWithJoint.
    if (s.x < 0) transform()->SetLocalScale({-s.x, s.y, s.z});
    transform()->SetParent(grabbing->transform(), true);
    transform()->SetLocalEulerAngles({0, 0, 0});
    // Held by its grip: the item's origin at the hand.
    Vector2 hand = grabbing->collider2D ? grabbing->collider2D->offset() : Vector2{0, 0};
    transform()->SetLocalPosition({hand.x, hand.y, 0});
    grabbing->HoldingItem(gameObject());
    SetToArmWithJoint(unit->xDirView());
    user.Reset(unit);
    SetSimulated(true);
    IgnoreUser(unit);
    gameObject()->SetActive(true);
}

void ItemController::FlipWithUser(Unit* unit) {
    if (!unit) return;
    // Physics is off while the joint targets change sides, and the ignored pairs are set again
    // after it is back on, in the same order as in OnPickup.
    SetSimulated(false);
    SetToArmWithJoint(unit->xDirView());
    SetSimulated(true);
    IgnoreUser(unit);
}

void ItemController::DisPickup() {
    if (Rg) Rg->SetGravityScale(1);
    // The item keeps its world pose when it leaves the hand, so it drops from where it was held.
    transform()->SetParent(nullptr, true);
}

Json ItemController::Describe() const {
    Vector3 p = transform()->position(), s = transform()->localScale();
    // Activity() may store its lookup and so is not const; the cast lets this read-only
    // description use it.
    ActivityItem* a = const_cast<ItemController*>(this)->Activity();
    RigidBody* rb = Rg.Get();
    bool frozen = ExtensionPhysics::IsFrozen(rb);
    Json out = {{"code", codeName},
                {"id", id},
                {"position", {p.x, p.y}},
                {"frozen", frozen},
                {"weightless", weightless},
                {"aiming", a && a->isAimming},
                {"scale", {s.x, s.y}},
                {"mass", rb ? rb->mass() : 0.0f}};
    // The switchedOn and vehicle keys exist only for items with those components, so readers must
    // allow for their absence; an empty seat is written as null.
    if (const auto* m = GetComponent<MachineController>()) out["switchedOn"] = m->isActive;
    if (const auto* d = GetComponent<DrivingController>()) {
        const auto* seat = GetComponentInChildren<SeatDrive>();
        const Unit* seated = seat ? seat->Seated() : nullptr;
        out["vehicle"] = {{"on", d->IsActive}, {"moving", d->IsMoving}, {"seated", seated ? Json(seated->id) : Json()}};
    }
    return out;
}

REFLECT(ItemController, BaseItemController, FIELD(model), FIELD(Rg), FIELD(body), FIELD(relativeBody),
        FIELD(codeName), FIELD(IsTwoHand), FIELD(Dmg), FIELD(Weight), FIELD(RangeUse), FIELD(ParameterPhysic),
        FIELD(ParameterRangeBreakBody), FIELD(ParameterForceImpact), FIELD(TypeWeapon), FIELD(ValueAnimATK_L),
        FIELD(ValueAnimATK_R), FIELD(CanBreakMaterial), FIELD(PosSpam), FIELD(RotSpam), FIELD(angularR),
        FIELD(PosSpamL), FIELD(RotSpamL), FIELD(angularL), FIELD(OnActive), FIELD(UnActiveEvent),
        METHOD(SetWeightless), METHOD(UnActive), METHOD(DisPickup))
