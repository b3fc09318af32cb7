/*
 * Sinks a pooled bolt at speedBullet until it touches a ground layer or outlives MaxSeconds,
 * either of which despawns it. Other bodies it touches on the way get one downward push through
 * OnTriggerBegin.
 */
#include "items/vehicles/ufo_push_down.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"

void UFOPushDown::Update() {
    if ((age_ += Time::deltaTime) > MaxSeconds) {
        GameObjectExtension::Despawn(gameObject());
        return;
    }
    Vector3 p = transform()->position();
    transform()->SetPosition({p.x, p.y - speedBullet * Time::deltaTime, p.z});
}

void UFOPushDown::OnTriggerBegin(Collider* other) {
    // IsGround holds one bit per layer: a mask of 256 accepts layer 8, since 256 >> 8 is 1.
    if ((IsGround >> other->gameObject()->layer()) & 1) {
        if (std::shared_ptr<Template> fx = FXExplosion.Get())
            GameObjectExtension::DespawnDelay(GameObjectExtension::Spawn(fx, transform()->position()), FxSeconds);
        GameObjectExtension::Despawn(gameObject());
        return;
    }
    RigidBody* rb = other->attachedRigidbody();
    // Dropped from a driven ship's hatch it starts inside that ship's beam: the ship is not shoved.
    if (!rb || transform()->IsChildOf(rb->transform())) return;
    // From its first touch on, the bolt's main collider and this one ignore each other, so the
    // bolt can pass.
    if (main) Physics::IgnoreCollision(other, main.Get());
    rb->AddForce({0, -forcePush}, ForceMode::Force);
}

REFLECT(UFOPushDown, Component, FIELD(main), FIELD(forcePush), FIELD(speedBullet), FIELD(IsGround), FIELD(FXExplosion))
