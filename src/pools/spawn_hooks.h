#pragma once
// What spawned things ask of the battle registry above them: the registry fills these in while
// it lives.
#include <functional>

#include "util/hook_table.h"

class Camera;

struct SpawnHooks : HookTable<SpawnHooks> {
    // The battle camera, through which gesture points become world points.
    std::function<Camera*()> BattleCamera;
};
