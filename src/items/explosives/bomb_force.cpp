/*
 * Flies a missile from launch to its end. OnSpawn resets the state, OnActiveItem launches, and
 * Update then thrusts each frame until DurationExplosion is reached and EndPush runs. FixedUpdate
 * only turns the body; since the thrust follows the nose, turning it bends the path.
 * ActiveBombWithImpact can call EndPush sooner, and beginEnd keeps the end to one run per spawn.
 */
#include "items/explosives/bomb_force.h"

#include <algorithm>

#include "items/activity_item.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/reflect.h"
#include "platform/time/routine.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"
#include "units/status_items.h"
#include "units/unit.h"
#include "units/unit_hooks.h"

void BombForce::Awake() {
    if (!rig) rig.Reset(GetComponent<RigidBody>());
}

void BombForce::OnSpawn() {
    active = Arming = false;
    Start = beginEnd = true;
    currentDuration = 0;
    currentForce = MinForce;
    if (Visual) Visual->SetEnabled(true);
}

void BombForce::OnActiveItem(Ref<ActivityItem> payload) {
    ActionBase::OnActiveItem(payload);
    active = true;
    // With no payload the missile still launches, but flies without aiming.
    Arming = payload && payload->isAimming;
}

void BombForce::EnforceActive() {
    if (particlePush) particlePush->Play();
}

void BombForce::StartPush() {
    EnforceActive();
    Start = false;
}

void BombForce::OnPush(float dt) {
    // Bounds authored the wrong way round still make a range.
    float lo = std::min(MinForce, MaxForce), hi = std::max(MinForce, MaxForce);
    currentForce = std::clamp(currentForce + parameterScaleForce * dt, lo, hi);
    // Velocity is set, not added, so each frame replaces what the body had. With MinForce 0,
    // MaxForce 10 and a scale of 1, the speed is about 2 after two seconds.
    if (rig) rig->SetVelocity(transform()->up() * currentForce);
    currentDuration += dt;
}

float BombForce::SteerRate(Vector2 up, Vector2 toTarget, float rotateSpeed) {
    Vector2 d = toTarget.Normalized();
    // The cross product of nose and target direction, which is the sine of the angle between them.
    // Nose (0, 1), target to the right (1, 0) and rate 200 give -200, a clockwise turn; a target
    // dead ahead gives 0.
    return rotateSpeed * (up.x * d.y - up.y * d.x);
}

void BombForce::Update() {
    if (!active) return;
    if (Start) {
        StartPush();
        // The first active frame only starts the push; flight time counts from the next one.
        return;
    }
    if (currentDuration < DurationExplosion) OnPush(Time::deltaTime);
    else EndPush();
}

void BombForce::FixedUpdate() {
    if (!Arming || !rig) return;
    float dis = 0;
    Unit* target = CallHook(UnitHooks::Get().GetNearestUnitTo, transform()->position(), dis, nullptr);
    if (!target) return;
    Vector2 to = target->PosMain() - Vector2(transform()->position());
    if (to.Magnitude() > 1e-5f) rig->SetAngularVelocity(SteerRate(transform()->up(), to, rotateSpeed));
}

void BombForce::EndPush() {
    if (!beginEnd) return;
    beginEnd = false;
    // Cleared before the events run, so a contact they cause cannot end the flight again through
    // ActiveBombWithImpact.
    active = false;
    if (particlePush) particlePush->Stop();
    StartExplosion.Invoke();
    currentDuration = 0;
    // The blast may already have sent the missile back to its pool.
    if (!gameObject()->activeInHierarchy()) return;
    if (DurationDelayDestroy <= 0) {
        EndExplosion.Invoke();
        GameObjectExtension::Despawn(gameObject());
        return;
    }
    // During the delay the missile is hidden but stays in the scene, so that EndExplosion can
    // still fire from it.
    if (Visual) Visual->SetEnabled(false);
    // The missile is passed as a parameter because the routine keeps its own copy of that; a
    // capture would be lost with the temporary lambda at the first wait.
    Routines::Start(this, [](BombForce* self) -> Routine {
        co_await Wait(self->DurationDelayDestroy);
        self->EndExplosion.Invoke();
        GameObjectExtension::Despawn(self->gameObject());
    }(this));
}

void ActiveBombWithImpact::Awake() {
    if (!bomb) bomb.Reset(GetComponent<BombForce>());
}

void ActiveBombWithImpact::OnCollisionBegin(const Collision& collision) {
    SceneObject* other = collision.otherObject();
    if (bomb && bomb->active && other && StatusItems::InMask(impactLayerMask, other->layer())) bomb->EndPush();
}

REFLECT(BombForce, ActionBase, FIELD(rig), FIELD(Direction), FIELD(MaxForce), FIELD(MinForce),
        FIELD(parameterScaleForce), FIELD(DurationExplosion), FIELD(DurationDelayDestroy), FIELD(StartExplosion),
        FIELD(EndExplosion), FIELD(particlePush), FIELD(Visual), FIELD(offsetTarget), FIELD(rotateSpeed),
        METHOD(EnforceActive), METHOD(EndPush))
REFLECT(ActiveBombWithImpact, Component, FIELD(bomb), FIELD(impactLayerMask))
