#pragma once
// The generated city ground of the battle scene: horizontal zones of block materials drawn by
// weight, rooms (vaults) cut into the ground and houses standing on top of it. A new random layout
// is laid out when the battle scene starts and on every map reset; blasts damage the blocks
// through the cell registry kept here.
//
// Grid: columns x = 0 .. SizeHorizontal - 1, rows y = 0 .. SizeVertical() - 1, row 0 at the top.
// Cell (x, y) stands at world (PivotSpawn.x + x, PivotSpawn.y - y).
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/event_list.h"
#include "platform/time/routine.h"
#include "util/manager_instance.h"
#include "world/map_records.h"
#include "world/ordered_map.h"

template <typename V> using CellTable = OrderedMap<Vector2Int, V, Vector2IntHash>;

class MapGenerateManager : public Component {
public:
    // The map of the current battle scene.
    static inline FirstInstance<MapGenerateManager> Instance;
    // Told when a map reset has rebuilt the map (the battle screen lifts its loading cover).
    static inline EventList<> EndResetMap;

    // Authored with the battle scene.
    std::vector<DataZoneConfig> Zones;  // top to bottom
    std::vector<MaterialsConfig> materialPrefabs;
    int SizeHorizontal = 0;
    Vector2 PivotSpawn;
    std::vector<DataVault> DataVaults;            // rooms, in placement order
    std::vector<DataVault> DataAboveEnvironment;  // houses, in placement order
    Ref<Transform> bomberPlanePosStart;

    // Filled by generation and spawning, cleared by a reset.
    std::vector<DataFlood> RawDataMap;                     // index = row
    CellTable<std::string> RawSpawnsBlock;                 // cells that get a block
    CellTable<std::string> CanPickToPivots;                // cells still free to anchor a room or house
    CellTable<TemplateRef> RawSpawnsVaults;                // room templates by spawn cell
    CellTable<TemplateRef> RawAboveEnvironment;            // house templates by spawn cell (row 0)
    OrderedMap<std::string, std::shared_ptr<DataMaterial>> DataSpawnsBlock;  // by cell key
    std::vector<Ref<SceneObject>> SpawnsVaults;
    std::vector<Ref<SceneObject>> SpawnsAboveEnvironment;

    int SizeVertical() const { return int(RawDataMap.size()); }
    Transform* GetBomberPlaneStart() const { return bomberPlanePosStart.Get(); }
    static std::string PosToKey(int X, int Y);
    static std::string PosToKey(Vector2Int pos) { return PosToKey(pos.x, pos.y); }
    Vector2 CellToWorld(Vector2Int cell) const { return {PivotSpawn.x + float(cell.x), PivotSpawn.y - float(cell.y)}; }

    // ---- generation (the routines run these after their frame waits) ----
    // Rows, block cells, rooms and houses of a new random layout.
    void GenerateLayout();
    DataFlood CreateRawFlood(const DataZoneConfig& zone) const;
    // Roulette pick by weight; empty when the pool has no positive total weight.
    static std::string GetRamdonRawMaterial(const std::vector<DataMaterialsConfig>& pool);
    // The roulette's answer for the draw r in 0 .. total weight - 1: the first entry whose running
    // sum of weights is greater than r.
    static std::string MaterialAt(const std::vector<DataMaterialsConfig>& pool, int r);
    // A random anchor where a room of this size fits, or (0, 0) when there is none.
    Vector2Int RandomPosVault(Vector2Int size) const;
    // A random anchor whose columns are free along row 0 for a house of this size, or (0, 0).
    Vector2Int RandomPosHome(Vector2Int size) const;
    bool FitVault(Vector2Int anchor, Vector2Int size) const;
    bool FitHome(int x, Vector2Int size) const;
    // The room's template goes on the first cell inside its top-left corner; its inside loses its
    // blocks, its border stays as walls, and none of its cells can anchor anything else.
    void PlaceVault(Vector2Int anchor, const DataVault& vault);
    // The house stands on column x + 1 of row 0 (a second house there cancels both) and takes
    // columns x .. x + w of row 0 out of the picks.
    void PlaceHouse(int x, const DataVault& house);
    void SpawnBlocks();
    void SpawnVaults();
    void SpawnHouses();

    // ---- cells ----
    void DmgInCell(Vector2 worldPos, float Damage);
    void DmgInCell(Vector2Int cell, float Damage);
    // The registered cell standing at this world position, or null.
    DataMaterial* GetDataMaterial(Vector2 worldPos) const;
    DataMaterial* GetNeighbor(Vector2Int pos) const;
    // The registered cells below, above, right and left of pos, in that order.
    std::vector<DataMaterial*> GetNeighbors(Vector2Int pos) const;
    // A blast spreading from cell to cell over the grid, damage falling off over `range` cells.
    void ExplosionBlocks(float Dmg, Vector2Int center, float range);

    // Removes everything and lays out a new map over the next frames.
    void ResetMap();

    // Blocks, rooms, houses and registrations, for the state dump.
    Json DumpState() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine HandleRawData();
    Routine HandleSpawnMaterials();
    Routine HandleResetMap();
    RoutineHandle resetting_;
    bool generationStarted_ = false;
    int resetsFinished_ = 0;
};
