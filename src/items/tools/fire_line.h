#pragma once
// The fire line: a flame that follows the finger and sets alight every material it touches.
#include "items/item_control.h"

class FireLine : public ItemControl {
public:
    float DameBurn = 1;  // the burn's damage per tick

    void Use(Vector3 posUse) override;

protected:
    void Awake() override;
    void OnTriggerBegin(Collider* other) override;
};
