#pragma once
// Snow over the whole view: the snow effect hangs on the battle camera for DurationEffect
// seconds with the sound named CodeName; a second snowstorm while one is falling adds nothing.
#include "items/explosives/effect_base.h"

class Snow_Dense : public EffectBase {
public:
    void Use() override;
};
