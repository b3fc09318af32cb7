#pragma once
// A unit whose animation controller has a single attack layer ("SimplifyAttack"): the monsters
// that are not built like a person. It walks as every unit does.
#include "units/unit.h"

class SimplifyAnimationUnit : public Unit {
public:
    void SetDefaultAnimation() override;
};
