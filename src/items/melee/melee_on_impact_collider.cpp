/*
 * Turns physical collisions of a swung body into damage, push and an impact effect. A timer that
 * grows each frame gates the hits, and a collision must pass the layer, speed and timer checks
 * before anything happens. Values come from the item when there is one and from the default fields
 * otherwise.
 */
#include "items/melee/melee_on_impact_collider.h"

#include "items/item_controller.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"
#include "units/body_parts.h"
#include "units/unit.h"
#include "units/status_items.h"
#include "util/extension_physics.h"

void MeleeOnImpactCollider::Awake() {
    if (!item) item.Reset(GetComponentInParent<ItemController>());
    if (!rgBody) rgBody.Reset(GetComponentInParent<RigidBody>());
    if (ImpactLayer == 0) ImpactLayer = StatusItems::PlayerMask();
}

void MeleeOnImpactCollider::Update() { currentDPSTime += Time::deltaTime; }

// With the defaults and no item, a body of mass 2 at speed 4 deals 5 + 4 * 2 * 1 = 13. Without a
// rigid body the mass is 0, which leaves the base damage.
float MeleeOnImpactCollider::Damage(float speed) const {
    float mass = rgBody ? rgBody->mass() : 0;
    return item ? item->Dmg + speed * mass * item->ParameterPhysic : defaultDmg + speed * mass * defaultParameterPhysic;
}

void MeleeOnImpactCollider::OnCollisionBegin(const Collision& collision) {
    SceneObject* o = collision.otherObject();
    if (!o || !rgBody || !StatusItems::InMask(ImpactLayer, o->layer())) return;
    float speed = rgBody->velocity().Magnitude();
    // The speed must exceed StartImpact, so exactly 2.5 does nothing at the default; the negated
    // form also rejects a NaN speed.
    if (!(speed > StartImpact) || currentDPSTime < DPSTime) return;
    // Restarted before the body part lookup, so striking anything on ImpactLayer uses up the
    // interval, and it gets the effect below too.
    currentDPSTime = 0;
    std::vector<Vector2> points = ExtensionPhysics::points(collision.contacts());
    Vector2 first = points.empty() ? rgBody->position() : points.front();
    if (BodyParts* bp = StatusItems::TouchedPart(o, false)) {
        Vector3 at = o->transform()->position();
        // The push runs from the first contact to the struck object's origin and is not
        // normalized, so it grows with that distance as well as with the item's factor.
        if (item && bp->rgBody)
            bp->rgBody->AddForce((Vector2{at.x, at.y} - first) * item->ParameterForceImpact, ForceMode::Force);
        bp->TakeDmg(Damage(speed), points, o->transform(), item ? item->CanBreakMaterial : defaultmeshMaterial,
                    item ? item->ParameterRangeBreakBody : defaultParameterRangeBreakBody, false);
    }
    if (auto fx = FX_Impact.Get()) {
        SceneObject* go = GameObjectExtension::Spawn(fx, {first.x, first.y, 0});
        if (go) go->transform()->SetLocalScale({ScaleFX, ScaleFX, ScaleFX});
        GameObjectExtension::DespawnDelay(go, FxSeconds);
    }
}

REFLECT(MeleeOnImpactCollider, Component, FIELD(ImpactLayer), FIELD(item), FIELD(rgBody), FIELD(StartImpact),
        FIELD(DPSTime), FIELD(currentDPSTime), FIELD(FX_Impact), FIELD(ScaleFX), FIELD(OnImpact), FIELD(defaultDmg),
        FIELD(defaultParameterPhysic), FIELD(defaultmeshMaterial), FIELD(defaultParameterRangeBreakBody))
