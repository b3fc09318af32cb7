#pragma once
// What units ask of the layers built on top of them (the battle registry, the unit panel): those
// fill these in while they live.
#include <string>

#include "platform/base/math.h"
#include "util/hook_table.h"

class BaseItemController;
class BodyParts;
class ListeningEvent;
class Unit;

struct UnitHooks : HookTable<UnitHooks> {
    std::function<void(ListeningEvent*)> RegisterListeningEvent;
    // The free item whose root has this id, as the registry's GetItem answers it.
    std::function<BaseItemController*(const std::string& idGo, bool isGameObj, bool isUsed)> GetItem;
    // The registry's body-part search by scene-object id (dead units skipped when igonesDeath).
    std::function<BodyParts*(const std::string& id, bool igonesDeath)> SearchBodyParts;
    // The nearest living unit hostile to this one (not on its non-zero team, not itself), with its
    // distance; null when there is none.
    std::function<Unit*(const Unit* center, float& dis)> GetNearestEnemyOf;
    // The nearest living unit to a point, other than `ignore`, with its distance.
    std::function<Unit*(Vector3 center, float& dis, const Unit* ignore)> GetNearestUnitTo;
    // Puts the item in the unit's hand (the items know how to be held).
    std::function<void(Unit*, BaseItemController*)> HoldItem;
    // Follows the unit with the battle camera, or stops following it when it is followed.
    std::function<void(Unit*)> ToggleFollowCamera;
    // The unit the open unit panel shows (none when it is closed), and closing it.
    std::function<Unit*()> ShownUnitPanel;
    std::function<void()> CloseUnitPanel;
};
