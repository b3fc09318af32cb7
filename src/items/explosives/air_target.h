#pragma once
// The hovering drone bomb: it warms up for TimeActive seconds (rising off the ground, else
// hovering), then flies to a point Height above the nearest living unit and, once within
// RangeActive of it, sets off OnActive and drops on it. Each physics step is one FindTarget.
#include <vector>

#include "platform/scene/event_list.h"
#include "platform/scene/object.h"

class Balance;
class RigidBody;
class Unit;

class AirTarget : public Component {
public:
    float DurationWithGround = 2;  // length of the ground probe
    float Speed = 4;
    Ref<RigidBody> main;  // own when empty
    float RangeActive = 1.5f, RangeMoveToTarget = 0.5f;
    Ref<Balance> balance;
    int IsGround = 0;  // layers the probe finds ground on
    bool DestroyInActive = true;
    EventList<> OnActive;
    Ref<Unit> currentTargetUnit;
    Vector3 PosTarget;
    Ref<SceneObject> TestPoint;
    float TimeActive = 1;
    float currentActive = 0;
    float Height = 3, Width = 0;
    std::vector<Ref<Unit>> unitsMain;  // never targeted
    bool canRotate = true;

    // Gravity while it rises off the ground during the warm-up.
    static constexpr float RiseGravity = -3;

    void FindTarget();
    void UnActive();
    // Whether it has dropped on a unit (it hunts no more until UnActive).
    bool Dropped() const { return dropped_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Face(const Unit* unit);
    bool dropped_ = false;
};
