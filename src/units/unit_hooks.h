#pragma once
// What units ask of the layers built on top of them (the battle registry, the unit panel): those
// fill these in while they live.
#include <string>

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
    // The unit the open unit panel shows (none when it is closed), and closing it.
    std::function<Unit*()> ShownUnitPanel;
    std::function<void()> CloseUnitPanel;
};
