#pragma once
// The arm animation layers of a unit's animation controller are named after these values; a unit
// switches its default pair on when it starts, weapons switch theirs.
#include "platform/scene/reflect.h"

enum class AnimWeapons {
    NONE = 0,
    PunchArmL = 1,
    ChoppingArmL = 2,
    HandGunArmL = 3,
    PiercingArmL = 4,
    StabbingArmL = 5,
    ThrowingArmL = 6,
    PunchArmR = 7,
    ChoppingArmR = 8,
    HandGunArmR = 9,
    PiercingArmR = 10,
    StabbingArmR = 11,
    ThrowingArmR = 12,
    SimplifyAttack = 13,
    TwoHandDemo = 14,
    MagicR = 15,
    MagicL = 16,
    SnowmanAtkR = 17
};
REFLECT_ENUM(AnimWeapons, NONE, PunchArmL, ChoppingArmL, HandGunArmL, PiercingArmL, StabbingArmL, ThrowingArmL,
             PunchArmR, ChoppingArmR, HandGunArmR, PiercingArmR, StabbingArmR, ThrowingArmR, SimplifyAttack,
             TwoHandDemo, MagicR, MagicL, SnowmanAtkR)
