#pragma once
// What the map and its materials ask of the battle registry, which is built on top of them: the
// registry fills these in while it lives.
#include <string>

#include "platform/scene/reflect.h"
#include "util/hook_table.h"

class BlockModule;
class MaterialCustom;
class TNTMaterial;

struct WorldHooks : HookTable<WorldHooks> {
    std::function<void(BlockModule*)> AddBlockModuleOnDes;     // a block died: listed for rebuild
    std::function<void(MaterialCustom*)> AddMaterialCustoms;    // a material came into play
    std::function<void(MaterialCustom*)> RemoveMaterialCustoms; // ... and left it
    std::function<void(TNTMaterial*)> AddTNTSpawn;              // an explosive waits for the chain
    // Adds the registry's counts of materials, explosives and blocks to rebuild to the map's dump.
    std::function<void(Json&)> DescribeRegistry;
};
