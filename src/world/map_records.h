#pragma once
// The plain records of the block map: zones and their material pools, the block template of each
// material, generated floor rows, rooms and houses with their sizes, and the spawned cells.
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/template.h"
#include "util/vector2_int.h"

class BlockModule;

// One material a zone may draw, with its relative chance.
struct DataMaterialsConfig {
    int WeightRandom = 0;
    std::string CodeName;
};

// A horizontal band of the map: its number of rows and the materials it draws from.
struct DataZoneConfig {
    int VollumFloor = 0;
    std::vector<DataMaterialsConfig> MaterialsPool;
};

// The block template of a material code name.
struct MaterialsConfig {
    std::string CodeName;
    TemplateRef Prefabs;
};

// One generated floor row: a material code name per column.
struct DataFlood {
    std::vector<std::string> MaterialsPool;
};

// A room cut into the ground or a house on top of it. It occupies the cells from its anchor (x, y)
// to (x + w, y + h), both ends included.
struct DataVault {
    TemplateRef Source;
    Vector2Int Size;
};

// A spawned block's cell.
struct DataMaterial {
    std::string CodeName;
    Vector2Int PosData;
    Vector2 PosWorld;
    Ref<BlockModule> module;
};

