#pragma once
// What items ask of the layers above them (touch control): those fill these in while they live.
#include <functional>

#include "util/hook_table.h"

class RigidBody;

struct ItemHooks : HookTable<ItemHooks> {
    // The body touch control currently holds, or null.
    std::function<RigidBody*()> TouchedBody;
};
