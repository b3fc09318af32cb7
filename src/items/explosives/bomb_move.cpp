/*
 * Moves a mine toward units and sets it off. Each physics step finds the nearest unit and gives up
 * if it is beyond RangeLockAt; otherwise the mine is either pushed sideways or triggered.
 */
#include "items/explosives/bomb_move.h"

#include "items/item_hooks.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"
#include "units/status_items.h"
#include "units/unit.h"

void BombMove::Awake() {
    if (!rigidbody2D) rigidbody2D.Reset(GetComponent<RigidBody>());
    // Kept for OnEnable, because SetActive flips isActive during play.
    activeAtSpawn_ = isActive;
}

void BombMove::FixedUpdate() {
    if (!isActive || !rigidbody2D) return;
    Vector2 at = transform()->position();
    float dis = 0;
    Unit* target = CallHook(ItemHooks::Get().GetNearestUnitExcept, Vector3{at.x, at.y, 0}, dis, std::vector<Unit*>{});
    if (!target || dis > RangeLockAt) return;
    std::vector<Collider*> near;
    // Whatever passes contactFilter triggers the mine, not just the target, but only while a unit
    // is within RangeLockAt.
    if (Physics::OverlapCircle(at, RangeActive, contactFilter, near) == 0) {
        float side = target->PosMain().x < at.x ? -1.0f : 1.0f;
        // The push is horizontal only; a step of 0.02 with a force of 40 gives an impulse of 0.8.
        rigidbody2D->AddForce({side * movementForce * Time::deltaTime, 0}, ForceMode::Impulse);
        return;
    }
    OnActive.Invoke();
    // The blast may already have sent it back to its pool.
    if (gameObject()->activeInHierarchy()) GameObjectExtension::Despawn(gameObject());
}

void SpawnBomb::OnCollisionBegin(const Collision& collision) {
    SceneObject* other = collision.otherObject();
    if (!other || !StatusItems::InMask(layer, other->layer())) return;
    // The layer alone is not enough: the object touched must also yield a body part.
    if (StatusItems::TouchedPart(other, false)) GameObjectExtension::Despawn(gameObject());
}

REFLECT_STRUCT(ContactFilter, FIELD(useTriggers), FIELD(useLayerMask), FIELD(layerMask))
REFLECT(BombMove, Component, FIELD(isActive), FIELD(rigidbody2D), FIELD(RangeLockAt), FIELD(RangeActive),
        FIELD(movementForce), FIELD(contactFilter), FIELD(OnActive), METHOD(SetActive))
REFLECT(SpawnBomb, Component, FIELD(layer), FIELD(vollum), FIELD(force), FIELD(CodeNameItem))
