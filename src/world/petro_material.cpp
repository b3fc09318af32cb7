/*
 * Lights a fire over its own RangeBurn, then runs the inherited blast over the Range passed in.
 */
#include "world/petro_material.h"

#include "platform/scene/reflect.h"

void PetroMaterial::Active(float Range) {
    Burn(RangeBurn, DameBurn);
    TNTMaterial::Active(Range);
}

REFLECT(PetroMaterial, TNTMaterial);
