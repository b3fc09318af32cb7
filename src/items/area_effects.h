#pragma once
// The one-shot area effects: the shock wave that throws loose bodies, the fire bomb that sets
// units burning and the freeze bomb that freezes them.
#include "items/effect_base.h"
#include "platform/audio/haptics.h"
#include "units/status_items.h"

class Explosion : public EffectBase {
public:
    bool isShowFX = true;
    HapticType hapticTypes = HapticType::HeavyImpact;
    // Lift given to the push so bodies fly up and away.
    static constexpr float UpwardsModifier = 3;

    void Use() override;
};

// Lights every living unit's part in range (corroded parts never burn).
class FireBomb : public EffectBase {
public:
    int ImpactLayer = StatusItems::PlayerMask();
    float delay = 0.2f;
    float dmg = 0.2f;
    float rate = 0.15f;

    void Use() override;
};

// Freezes every living unit's part in range that is not frozen yet.
class FreezeBomb : public EffectBase {
public:
    int ImpactLayer = StatusItems::PlayerMask();
    float delay = 0.2f;
    float dmg = 0.2f;
    float rate = 0.15f;

    void Use() override;
};
