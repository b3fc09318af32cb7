#pragma once
// What items ask of the layers above them (touch control, the battle registry): those fill these
// in while they live.
#include <functional>

#include "util/hook_table.h"

class RigidBody;
class MaterialCustom;

struct ItemHooks : HookTable<ItemHooks> {
    // The body touch control currently holds, or null.
    std::function<RigidBody*()> TouchedBody;
    // The registered material of the scene object with this identity, or null.
    std::function<MaterialCustom*(int)> GetMaterialCustoms;
};
