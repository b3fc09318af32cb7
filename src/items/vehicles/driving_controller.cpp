/*
 * Turns the panel's switch and drive presses into events for the vehicle's parts. Setactive sets
 * the flag that Update reads to raise OnActive, while MoveHorizontal sends a bounded value or, at
 * 0, the stop event. OnDespawn runs through the same two methods, so listeners hear the usual stop
 * events.
 */
#include "items/vehicles/driving_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/reflect.h"

void DrivingController::Awake() {
    bool sound = std::isfinite(OriginSpeed) && std::isfinite(MaxTimeHoldMove) &&
                 std::fabs(OriginSpeed) <= MaxAuthored && MaxTimeHoldMove >= 0 && MaxTimeHoldMove <= MaxAuthored;
    if (!sound) {
        Log::Error("DrivingController '" + gameObject()->name() + "': OriginSpeed must be finite, at most " +
                   std::to_string(int(MaxAuthored)) +
                   " either way, MaxTimeHoldMove finite from 0 to that; it does not drive");
        // With both at 0 DriveValue gives 0 for any direction, so MoveHorizontal only ever takes
        // its stop branch.
        OriginSpeed = MaxTimeHoldMove = 0;
    }
}

void DrivingController::Start() {
    if (AllCollider.empty())
        for (Collider* c : GetComponentsInChildren<Collider>(true)) AllCollider.emplace_back(c);
    // Starting j after i visits each pair once: four colliders make six pairs. A collider listed
    // twice is caught by the a != b test.
    for (size_t i = 0; i < AllCollider.size(); i++)
        for (size_t j = i + 1; j < AllCollider.size(); j++) {
            Collider* a = AllCollider[i].Get();
            Collider* b = AllCollider[j].Get();
            if (a && b && a != b && !Physics::GetIgnoreCollision(a, b)) Physics::IgnoreCollision(a, b);
        }
    OnUnMoveHorizontal.Invoke();
}

void DrivingController::Update() {
    if (IsActive) OnActive.Invoke();
}

void DrivingController::Setactive(bool isAvt) {
    IsActive = isAvt;
    // Raised on each call with false, even if the vehicle was already off.
    if (!isAvt) OnUnActive.Invoke();
}

float DrivingController::DriveValue(float Direction) const {
    // Clamping would let a NaN through, whereas an infinite direction is simply cut to the bound.
    // With a bound of 3 and OriginSpeed 2, a direction of 5 gives 6.
    if (std::isnan(Direction)) return 0;
    return std::clamp(Direction, -MaxTimeHoldMove, MaxTimeHoldMove) * OriginSpeed;
}

void DrivingController::MoveHorizontal(float Direction) {
    float value = DriveValue(Direction);
    if (value != 0) {
        IsMoving = true;
        OnMoveHorizontal.Invoke(DataFloatEvent{value});
    } else {
        IsMoving = false;
        OnUnMoveHorizontal.Invoke();
    }
}

void DrivingController::OnDespawn() {
    // The flags are tested first, so a vehicle that is already standing and off raises no events
    // here.
    if (IsMoving) MoveHorizontal(0);
    if (IsActive) Setactive(false);
}

REFLECT(DrivingController, Component, FIELD(CodeName), FIELD(OriginSpeed), FIELD(AllCollider), FIELD(IsActive),
        FIELD(MaxTimeHoldMove), FIELD(OnActive), FIELD(OnUnActive), FIELD(OnForceActive), FIELD(OnMoveHorizontal),
        FIELD(OnUnMoveHorizontal), FIELD(IsMoving), METHOD(Setactive), METHOD(MoveHorizontal), METHOD(GetForceActive),
        METHOD(Initialized))
