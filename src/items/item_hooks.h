#pragma once
// What items ask of the layers above them (touch control, the battle registry): those fill these
// in while they live.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "util/hook_table.h"

class Collider;
class RigidBody;
class MaterialCustom;
class Unit;
class SceneObject;
class Unit;

struct ItemHooks : HookTable<ItemHooks> {
    // The body the hand holds, else the part of its selection the selecting tap landed on; null
    // without either.
    std::function<RigidBody*()> TouchedBody;
    // The registered material of the scene object with this identity, or null.
    std::function<MaterialCustom*(int)> GetMaterialCustoms;
    // A unit of this code name spawned at a world point as a player's is (not yet woken), or null.
    std::function<Unit*(const std::string& codeName, Vector3 pos)> SpamUnit;
    // The nearest living unit to a point apart from those listed, with its distance.
    std::function<Unit*(Vector3 center, float& dis, const std::vector<Unit*>& except)> GetNearestUnitExcept;
    // The nearest living unit to a point none of whose body parts' colliders are listed, with its
    // distance.
    std::function<Unit*(Vector3 center, float& dis, const std::vector<Collider*>& except)> GetNearestEnemyWithList;
    // A map object the player placed, for the undo of placed objects.
    std::function<void(SceneObject*)> AddObjectSpawn;
    // An item spawned by code name at a world point as a player's spawn is (handed that point);
    // false when nothing was spawned.
    std::function<bool(const std::string&, Vector3)> SpawnItem;
};
