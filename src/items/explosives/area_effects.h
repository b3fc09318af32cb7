#pragma once
// The one-shot area effects: the shock wave that throws loose bodies, the fire bomb that sets
// units burning and the freeze bomb that freezes them.
#include <vector>

#include "items/explosives/effect_base.h"
#include "platform/audio/haptics.h"
#include "units/status_items.h"

class BodyParts;

class Explosion : public EffectBase {
public:
    bool isShowFX = true;
    HapticType hapticTypes = HapticType::HeavyImpact;
    // Lift given to the push so bodies fly up and away.
    static constexpr float UpwardsModifier = 3;

    void Use() override;
};

// An effect on the living units' parts within range on ImpactLayer.
class UnitPartsEffect : public EffectBase {
public:
    int ImpactLayer = StatusItems::PlayerMask();
    float delay = 0.2f;
    float dmg = 0.2f;
    float rate = 0.15f;

protected:
    // Shows the visual effect and lists the parts it reaches.
    std::vector<Ref<BodyParts>> ShowAndCatch() const;
};

// Lights every living unit's part in range (corroded parts never burn).
class FireBomb : public UnitPartsEffect {
public:
    void Use() override;
};

// Freezes every living unit's part in range that is not frozen yet.
class FreezeBomb : public UnitPartsEffect {
public:
    void Use() override;
};
