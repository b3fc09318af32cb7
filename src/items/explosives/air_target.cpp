/*
 * Steers a hovering drone one physics step at a time. FixedUpdate runs FindTarget until dropped_
 * is set, and currentActive counts the warm-up inside it. While it hovers or flies, gravity and
 * velocity are zeroed and MovePosition does the travelling. OnEnable and UnActive both reset the
 * counter and the flag, so a reused drone hunts again.
 */
#include "items/explosives/air_target.h"

#include <cmath>

#include "items/item_hooks.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "units/balance.h"
#include "units/unit.h"

void AirTarget::Awake() {
    if (!main) main.Reset(GetComponent<RigidBody>());
}

void AirTarget::OnEnable() {
    // A drone back from its pool starts its warm-up again.
    dropped_ = false;
    currentActive = 0;
    if (main) main->SetGravityScale(0);
}

void AirTarget::FixedUpdate() {
    if (!dropped_) FindTarget();
}

// Only the sign of x changes, so the drone's size is kept. A unit exactly level in x counts as
// being on the left.
void AirTarget::Face(const Unit* unit) {
    if (!canRotate) return;
    Vector3 s = transform()->localScale();
    bool right = unit->PosMain().x > transform()->position().x;
    transform()->SetLocalScale({right ? std::fabs(s.x) : -std::fabs(s.x), s.y, s.z});
}

void AirTarget::FindTarget() {
    if (!main) return;
    if (balance) balance->SetEnabled(true);
    std::vector<Unit*> skip;
    for (const Ref<Unit>& u : unitsMain)
        if (u) skip.push_back(u.Get());
    float dis = 0;
    Vector3 at = main->transform()->position();
    Unit* target = CallHook(ItemHooks::Get().GetNearestUnitExcept, at, dis, skip);
    float dt = Time::deltaTime;
    if (target && currentActive > TimeActive) {
        if (dis < RangeActive) {
            OnActive.Invoke();
            if (DestroyInActive) {
                // Gravity takes over for the fall, and dropped_ stops further steps, which would
                // otherwise zero gravity again.
                main->SetGravityScale(1);
                dropped_ = true;
            } else {
                // A drone that is not used up stops where it is and invokes OnActive again on each
                // step while the unit stays in range.
                main->SetGravityScale(0);
                main->SetVelocity({0, 0});
                Face(target);
            }
        } else {
            Vector2 hover = target->PosMain() + Vector2(0, Height);
            Vector2 off = Vector2(at) - hover;
            // Aims for the nearest point within RangeMoveToTarget of the hover point. With a limit
            // of 0.5, a drone 4 to the right heads for 0.5 to the right, and one already inside
            // the limit stays put.
            if (off.Magnitude() > RangeMoveToTarget) off = off.Normalized() * RangeMoveToTarget;
            PosTarget = {hover.x + off.x, hover.y + off.y, 0};
            Face(target);
            main->SetGravityScale(0);
            main->SetVelocity({0, 0});
            // Speed 4 with a step of 0.02 moves it at most 0.08.
            main->MovePosition(Vector2::MoveTowards(Vector2(at), Vector2(PosTarget), Speed * dt));
        }
    } else if (Physics::Raycast(Vector2(at), {0, -1}, DurationWithGround, IsGround)) {
        // Also reached after the warm-up when no unit is found. The negative scale lifts the drone
        // until the probe loses the ground, then it hangs still.
        main->SetGravityScale(RiseGravity);
    } else {
        main->SetGravityScale(0);
        main->SetVelocity({0, 0});
    }
    currentActive += dt;
}

void AirTarget::UnActive() {
    if (main) main->SetGravityScale(1);
    if (balance) balance->SetEnabled(false);
    currentActive = 0;
    dropped_ = false;
}

REFLECT(AirTarget, Component, FIELD(DurationWithGround), FIELD(Speed), FIELD(main), FIELD(RangeActive),
        FIELD(RangeMoveToTarget), FIELD(balance), FIELD(IsGround), FIELD(DestroyInActive), FIELD(OnActive),
        FIELD(TimeActive), FIELD(Height), FIELD(Width), FIELD(canRotate), METHOD(FindTarget), METHOD(UnActive))
