/*
 * Pulls bodies toward its centre once switched on. Use freezes and disables the Main collider,
 * excludes the listed colliders, sets the own circle's radius to range and schedules the despawn;
 * from then on Attract applies Pull's force to bodies on valid layers until OnDisable clears
 * isUse.
 */
#include "items/melee/black_hole.h"

#include <algorithm>

#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"
#include "units/status_items.h"

void BlackHole::Awake() {
    if (!Collider) Collider.Reset(GetComponent<CircleCollider>());
}

void BlackHole::OnDisable() { isUse = false; }

void BlackHole::Use() {
    if (Main) {
        if (RigidBody* rb = Main->attachedRigidbody()) rb->SetConstraints(RigidBodyConstraints::FreezeAll);
        Main->SetEnabled(false);
    }
    for (const Ref<::Collider>& c : colliders)
        if (c && Collider) Physics::IgnoreCollision(c.Get(), Collider.Get());
    isUse = true;
    if (Collider) Collider->SetRadius(range);
    GameObjectExtension::DespawnDelay(gameObject(), DurationAlive);
    if (ShowFX) GameObjectExtension::SpawnEffect(EffectCodename, transform()->position(), DurationEffect, SizeEffect.x);
}

Vector2 BlackHole::Pull(Vector2 toCentre) const {
    float d = toCentre.Magnitude();
    if (d < 0.00001f) return {0, 0};
    // The force falls off with distance, and MinPullDistance caps it near the centre, where the
    // division would otherwise grow without limit.
    return toCentre.Normalized() * (intensity / std::max(d, MinPullDistance));
}

void BlackHole::Attract(::Collider* other) {
    if (!isUse || !other || !StatusItems::InMask(LayerValid, other->gameObject()->layer())) return;
    // The body is looked up on the collider's own object, so a collider whose body sits on a
    // parent is not pulled.
    RigidBody* rb = other->gameObject()->GetComponent<RigidBody>();
    if (!rb) return;
    Vector3 c = transform()->position();
    rb->AddForce(Pull(Vector2{c.x, c.y} - rb->position()), ForceMode::Force);
}

REFLECT(BlackHole, EffectBase, FIELD(LayerValid), FIELD(intensity), FIELD(DurationAlive), FIELD(Collider),
        FIELD(ShowFX), FIELD(Main), FIELD(colliders))
