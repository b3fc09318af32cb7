/*
 * Keeps a vehicle hovering, or hunting a unit, by deciding anew on each OnMoveUp call whether it
 * is too low. Too low leads to Climb or Chase, anything else to Hold, which cuts gravity and
 * brakes the bodies in rgs. FirstHolding and afterHolding carry the state between calls: the first
 * marks that the next Hold is a fresh arrival, the second that a damping run may start. UnMove
 * hands the bodies back to normal gravity and resets both flags.
 */
#include "items/vehicles/air_vehicle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "items/item_hooks.h"
#include "items/vehicles/ufo_action.h"
#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "platform/time/tween.h"
#include "units/balance.h"
#include "units/unit.h"

void AirVehicle::Awake() {
    bool sound = true;
    // The finite test comes before the range test, and one bad value among the four is enough to
    // ground the vehicle.
    for (float v : {DurationWithGround, SpeedUp, RangeHold, Speed})
        sound = sound && std::isfinite(v) && v >= 0 && v <= MaxAuthored;
    if (!sound || DurationWithGround <= 0) {
        Log::Error("AirVehicle '" + gameObject()->name() + "': DurationWithGround must be finite, above 0, SpeedUp, " +
                   "RangeHold and Speed finite from 0, all at most " + std::to_string(int(MaxAuthored)) +
                   "; it does not fly");
        // Clearing main is the off switch: OnMoveUp and both height tests return early without it,
        // so no bad value reaches the physics.
        main.Reset();
    }
}

void AirVehicle::SetGravity(float scale) {
    for (const Ref<RigidBody>& rb : rgs)
        if (rb) rb->SetGravityScale(scale);
}

void AirVehicle::SetBalance(bool on) {
    if (balance) balance->SetForce(on);
}

std::vector<Collider*> AirVehicle::Beamed() {
    std::vector<Collider*> out;
    if (!UFOAction) return out;
    // Colliders destroyed while inside the beam leave null refs behind, which are erased first so
    // that callers can use each returned pointer without a test.
    std::erase_if(UFOAction->collidersStay, [](const Ref<Collider>& c) { return !c; });
    for (const Ref<Collider>& c : UFOAction->collidersStay) out.push_back(c.Get());
    return out;
}

bool AirVehicle::BeamNearGround(const std::vector<Collider*>& beamed) const {
    Transform* t = transform();
    if (t->childCount() == 0) return false;
    Vector2 from(t->GetChild(0)->position());
    // The nearest such collider is within reach exactly when any of them is.
    return std::any_of(beamed.begin(), beamed.end(), [&](const Collider* c) {
        // The layer number becomes a bit to match the mask: layer 8 tests bit 256 of isGround.
        // Without a first child there is no point to measure from, and the answer is false.
        return ((1 << c->gameObject()->layer()) & isGround) &&
               Vector2::Distance(from, c->ClosestPoint(from)) <= DurationWithGround;
    });
}

bool AirVehicle::TooLowChasing(Unit*& target, float& dis) {
    target = nullptr;
    if (!main) return false;
    std::vector<Collider*> beamed = Beamed();
    target = CallHook(ItemHooks::Get().GetNearestEnemyWithList, Vector3(main->position()), dis, beamed);
    // With RangeHold at 3, a unit at distance 4 returns true and is chased, while one at 2 lets
    // the vehicle hold.
    if (target) return dis > RangeHold;
    return BeamNearGround(beamed);
}

bool AirVehicle::TooLowOverGround() const {
    if (!main) return false;
    // The ray is only as long as the hover height, so over a gap with no ground in reach nothing
    // is hit and the vehicle holds instead of climbing.
    RaycastHit hit = Physics::Raycast(main->position(), {0, -1}, DurationWithGround, isGround);
    return hit && hit.distance < DurationWithGround;
}

void AirVehicle::OnMoveUp() {
    if (!main) return;
    float dis = 0;
    Unit* target = nullptr;
    bool tooLow = isTarget ? TooLowChasing(target, dis) : TooLowOverGround();
    if (tooLow) {
        // Resetting the pair on each low frame makes the next Hold drop the upward gravity again
        // and start a new damping run.
        FirstHolding = true;
        afterHolding = false;
        if (isTarget) Chase(target);
        else Climb();
    } else {
        Hold();
    }
    // Chase moves main by itself, so the sideways drive is left out in chase mode. A drive of 2
    // over a 0.02 s frame shifts the body by 0.04.
    if (!isTarget && sideways_ != 0) main->MovePosition(main->position() + Vector2{sideways_ * Time::deltaTime, 0});
}

void AirVehicle::Climb() {
    SetGravity(-SpeedUp);
    SetBalance(true);
}

void AirVehicle::Hold() {
    if (FirstHolding) {
        FirstHolding = false;
        afterHolding = true;
        SetGravity(0);
    }
    if (afterHolding) {
        // Cleared until the tween completes, so that the Hold calls of the frames between do not
        // start a second damping over the first.
        afterHolding = false;
        // Every body's speed runs down to nothing; then the next damping may start.
        std::vector<std::pair<Ref<RigidBody>, Vector2>> start;
        // The speeds are captured once and scaled from these start values; scaling the current
        // speed each frame would compound the braking. Bodies destroyed during the run are
        // skipped.
        for (const Ref<RigidBody>& rb : rgs)
            if (rb) start.emplace_back(rb, rb->velocity());
        Tweens::Value(this, 1.0f, 0.0f, DampSeconds, [start](float k) {
            for (const auto& [rb, v] : start)
                if (rb) rb->SetVelocity(v * k);
        }).OnComplete([this] { afterHolding = true; });
    }
    // The signed shortest turn is used: at 350 degrees the angle is -10, so a full share turns on
    // to 360 and not back through the whole circle. At 0.02 s a frame the share is 30, clamped to
    // 1, which rights the vehicle in one step.
    float angle = Mathf::DeltaAngle(0, main->rotation());
    float share = std::clamp(Time::deltaTime * UprightRate, 0.0f, 1.0f);
    main->SetRotation(main->rotation() - angle * share);
}

void AirVehicle::Chase(Unit* target) {
    // No target here means the beam found ground too near; climbing also serves for a unit that
    // lacks a main body to aim at.
    if (!target || !target->rgMainMovement) {
        Climb();
        return;
    }
    Vector2 goal = target->rgMainMovement->position() + Vector2{0, DurationWithGround};
    Vector2 from = main->position();
    Vector2 step = goal - from;
    float most = Speed * Time::deltaTime;
    // At Speed 0.5 and 0.02 s a frame the step is at most 0.01 units. A shorter remainder is kept
    // whole, so the vehicle lands on the goal without overshooting.
    if (step.Magnitude() > most) step = step.Normalized() * most;
    main->MovePosition(from + step);
    SetBalance(true);
}

void AirVehicle::UnMove() {
    SetGravity(1);
    SetBalance(false);
    FirstHolding = true;
    afterHolding = false;
}

REFLECT(AirVehicle, Component, FIELD(rgs), FIELD(isGround), FIELD(DurationWithGround), FIELD(SpeedUp), FIELD(main),
        FIELD(balance), FIELD(FirstHolding), FIELD(afterHolding), FIELD(isTarget), FIELD(RangeHold), FIELD(Speed),
        FIELD(UFOAction),
        METHOD(OnMoveUp), METHOD(UnMove), METHOD(SetMove), METHOD(StopMove))
