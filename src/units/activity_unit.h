#pragma once
// A unit's activity: its automatic attack mode, its attack range, its target and its pick-up
// query. While automatic attack is on the unit walks the way it faces; the attack events and the
// range circle arrive with the unit activity.
#include "platform/base/math.h"
#include "platform/scene/object.h"

class Unit;

class ActivityUnit : public Component {
public:
    Ref<Unit> unit;             // the unit; its own object's when empty
    float RangeLockAtConfig = 3;  // attack range at set-up
    bool attackInAwake = false; // switch automatic attack on at set-up
    float RangeLockAt = 0;      // the attack range
    bool ReadyFight = false;    // automatic attack is on
    Ref<Unit> targetEnemy;      // nothing assigns it yet
    Vector2 centerPickUp;       // pick-up centre, from the unit's main body
    float RangePickup = 1;      // pick-up radius
    int isCanPickUp = 0;        // layers of things that can be picked up

    // Set-up, from the unit's InitAwake.
    void Init();
    // Toggles automatic attack.
    void StartAutoAtk();
    Unit* TargetEnemy() const { return targetEnemy.Get(); }
    // Asks the registry for the free item nearest to the pick-up centre; the registry answers
    // none, so nothing is picked up.
    void PickUpObj();

protected:
    void Awake() override;
    void Update() override;
};
