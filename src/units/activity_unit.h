#pragma once
// A unit's activity: its automatic attack mode and its pick-up query. Here only what the battle
// registry's start of battle calls; the attack cycle and its events arrive with the unit activity.
#include "platform/base/math.h"
#include "platform/scene/object.h"

class Unit;

class ActivityUnit : public Component {
public:
    Ref<Unit> unit;             // the unit; its own object's when empty
    bool ReadyFight = false;    // automatic attack is on
    Vector2 centerPickUp;       // pick-up centre, from the unit's main body
    float RangePickup = 1;      // pick-up radius
    int isCanPickUp = 0;        // layers of things that can be picked up

    // Toggles automatic attack.
    void StartAutoAtk();
    // Asks the registry for the free item nearest to the pick-up centre; the registry answers
    // none, so nothing is picked up.
    void PickUpObj();

protected:
    void Awake() override;
};
