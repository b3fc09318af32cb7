// The cell registry of the map: finding blocks by world position or cell, and damaging them.
#include <cmath>
#include <unordered_set>

#include "world/block_module.h"
#include "world/blast.h"
#include "world/map_generate_manager.h"
#include "world/material_custom.h"

namespace {
void HitCell(const DataMaterial* d, float amount) {
    if (d && d->module && d->module->Body()) d->module->Body()->TakeDmg(amount);
}
}  // namespace

DataMaterial* MapGenerateManager::GetDataMaterial(Vector2 worldPos) const {
    // Cells stand one unit apart: only the nearest cell can be within reach.
    int x = int(std::lround(worldPos.x - PivotSpawn.x)), y = int(std::lround(PivotSpawn.y - worldPos.y));
    const std::shared_ptr<DataMaterial>* d = DataSpawnsBlock.Find(PosToKey(x, y));
    return d && ((*d)->PosWorld - worldPos).SqrMagnitude() < 1e-10f ? d->get() : nullptr;
}

DataMaterial* MapGenerateManager::GetNeighbor(Vector2Int pos) const {
    const std::shared_ptr<DataMaterial>* d = DataSpawnsBlock.Find(PosToKey(pos));
    return d ? d->get() : nullptr;
}

std::vector<DataMaterial*> MapGenerateManager::GetNeighbors(Vector2Int pos) const {
    std::vector<DataMaterial*> out;
    if (!GetNeighbor(pos)) return out;
    for (Vector2Int step : {Vector2Int{0, 1}, Vector2Int{0, -1}, Vector2Int{1, 0}, Vector2Int{-1, 0}})
        if (DataMaterial* n = GetNeighbor(pos + step)) out.push_back(n);
    return out;
}

void MapGenerateManager::DmgInCell(Vector2 worldPos, float Damage) { HitCell(GetDataMaterial(worldPos), Damage); }

void MapGenerateManager::DmgInCell(Vector2Int cell, float Damage) { HitCell(GetNeighbor(cell), Damage); }

void MapGenerateManager::ExplosionBlocks(float Dmg, Vector2Int center, float range) {
    auto distance = [&](Vector2Int c) {
        return Vector2::Distance({float(center.x), float(center.y)}, {float(c.x), float(c.y)});
    };
    std::unordered_set<Vector2Int, Vector2IntHash> visited{center};
    DmgInCell(center, Dmg);
    // The centre's own neighbours go on the stack whatever the range.
    std::vector<DataMaterial*> stack = GetNeighbors(center);
    while (!stack.empty()) {
        DataMaterial* c = stack.back();
        stack.pop_back();
        // A cell can be on the stack more than once; it is damaged the first time only.
        if (visited.insert(c->PosData).second) DmgInCell(c->PosData, Dmg * Blast::Falloff(distance(c->PosData), range));
        for (DataMaterial* n : GetNeighbors(c->PosData)) {
            if (visited.count(n->PosData)) continue;
            float d = distance(n->PosData);
            if (d < range && Blast::Falloff(d, range) > 0) stack.push_back(n);
        }
    }
}
