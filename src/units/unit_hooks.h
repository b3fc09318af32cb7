#pragma once
// What units ask of the battle registry, which is built on top of them: the registry fills these
// in while it lives.
#include <string>

#include "util/hook_table.h"

class BaseItemController;
class ListeningEvent;

struct UnitHooks : HookTable<UnitHooks> {
    std::function<void(ListeningEvent*)> RegisterListeningEvent;
    // The free item whose root has this id, as the registry's GetItem answers it.
    std::function<BaseItemController*(const std::string& idGo, bool isGameObj, bool isUsed)> GetItem;
};
