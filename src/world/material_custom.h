#pragma once
// The hit points of a destructible piece that is not a unit. Here only what the battle registry
// reads; damage, death and burning arrive with the destructible materials.
#include "platform/scene/object.h"

class MaterialCustom : public Component {
public:
    // The identity of the material's own scene object, under which the registry finds it.
    int IDMaterial = 0;
};
