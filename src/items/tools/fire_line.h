#pragma once
// The fire line: a flame that follows the finger and sets alight every material it touches, and
// everything within RangeFire of the finger's path, however fast the finger moves.
#include "items/item_control.h"

class FireLine : public ItemControl {
public:
    float RangeFire = 0.3f;  // reach of the flame along the finger's path
    float DameBurn = 1;      // the burn's damage per tick

    void Use(Vector3 posUse) override;

protected:
    void Awake() override;
    void OnTriggerBegin(Collider* other) override;
};
