#pragma once
// What items ask of the layers above them (touch control, the battle registry): those fill these
// in while they live.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "util/hook_table.h"

class RigidBody;
class MaterialCustom;
class SceneObject;
class Unit;

struct ItemHooks : HookTable<ItemHooks> {
    // The body touch control currently holds, or null.
    std::function<RigidBody*()> TouchedBody;
    // The registered material of the scene object with this identity, or null.
    std::function<MaterialCustom*(int)> GetMaterialCustoms;
    // A map object the player placed, for the undo of placed objects.
    std::function<void(SceneObject*)> AddObjectSpawn;
    // An item spawned by code name at a world point as a player's spawn is (handed that point);
    // false when nothing was spawned.
    std::function<bool(const std::string&, Vector3)> SpawnItem;
    // The nearest living unit to a point that is none of `ignore`, with its distance; null when
    // there is none (turrets, mechs and chasing vehicles look for their targets so).
    std::function<Unit*(Vector3 center, float& dis, const std::vector<Unit*>& ignore)> NearestUnit;
};
