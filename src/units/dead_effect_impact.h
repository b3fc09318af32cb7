#pragma once
// A deadly touch: a living unit whose body part it touches on one of its layers dies at once.
#include <vector>

#include "platform/scene/object.h"

class Unit;

class DeadEffectImpact : public Component {
public:
    int ImpactLayer = 0;
    std::vector<Ref<Unit>> UnitImpacteds;  // spared units; nothing adds to it
    std::vector<int> IdImpacteds;          // spared object ids; nothing adds to it

protected:
    void OnCollisionBegin(const Collision& collision) override;
};
