#pragma once
// Burning debris of a meteorite: from its first contact it grinds whatever it rests on every
// physics step (cells in full, materials by the falloff) and is gone 2 s later.
#include "platform/scene/object.h"

class MeteoriteFragments : public Component {
public:
    int layerCell = 0;
    float Range = 1;
    float Dmg = 1;
    bool canTakeDam = false;

    static constexpr float LifeAfterContact = 2;

protected:
    void OnEnable() override { canTakeDam = false; }
    void OnCollisionBegin(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
};
