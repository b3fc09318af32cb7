/*
 * Builds the map in two stages and can tear it down and build it again. The layout stage fills
 * tables that map cells to material names, vaults and houses; the spawning stage turns those
 * tables into scene objects over several frames. Spawning needs a finished layout, both at the
 * first start and when HandleResetMap runs the two stages again. CanPickToPivots is a working copy
 * of the grid from which placed vaults and houses strike out their cells.
 */
#include "world/map_generate_manager.h"

#include <unordered_map>

#include "pools/game_object_extension.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/resets.h"
#include "platform/runtime/state_dump.h"
#include "platform/scene/reflect.h"
#include "world/block_module.h"
#include "world/destroy_cty_material.h"
#include "world/home_controller.h"
#include "world/material_custom.h"
#include "world/world_hooks.h"

// The separator keeps cells apart: (1, 11) gives "1|11" and (11, 1) gives "11|1", where bare
// digits would give "111" for both.
std::string MapGenerateManager::PosToKey(int X, int Y) { return std::to_string(X) + "|" + std::to_string(Y); }

void MapGenerateManager::Awake() {
    // A manager that loses the claim leaves before adding a section, so the "map" section stays
    // with the one that holds the place.
    if (!Instance.Claim(this)) return;
    StateDump::AddSection("map", [this] { return DumpState(); });
}

void MapGenerateManager::OnEnable() {
    // Routines run only for active components, which a component becomes right after Awake.
    if (generationStarted_) return;
    // Set once and never cleared, so disabling and enabling the manager does not append a second
    // layout to RawDataMap.
    generationStarted_ = true;
    Routines::Start(this, HandleRawData());
}

void MapGenerateManager::Start() {
    // Started after the generation, so it finds the layout when both wake at the end of the frame.
    Routines::Start(this, HandleSpawnMaterials());
}

void MapGenerateManager::OnDestroy() {
    // A duplicate turned away in Awake also gets here, and must not remove the section that
    // belongs to the holder.
    if (Instance != this) return;
    Instance.Release(this);
    StateDump::RemoveSection("map");
}

// ---- generation ----

Routine MapGenerateManager::HandleRawData() {
    co_await EndOfFrame();
    GenerateLayout();
}

Routine MapGenerateManager::HandleSpawnMaterials() {
    co_await EndOfFrame();
    SpawnBlocks();
    co_await EndOfFrame();
    SpawnVaults();
    co_await EndOfFrame();
    SpawnHouses();
    // This last wait matters to HandleResetMap, which awaits this routine and so goes on only
    // after the frame in which the houses were spawned.
    co_await EndOfFrame();
}

void MapGenerateManager::GenerateLayout() {
    // Zones stack in list order from row 0: zones of 2 and 3 floors give rows 0 to 1 and rows 2 to
    // 4.
    for (const DataZoneConfig& zone : Zones)
        for (int i = 0; i < zone.VollumFloor; i++) RawDataMap.push_back(CreateRawFlood(zone));
    for (int y = 0; y < SizeVertical(); y++)
        for (int x = 0; x < SizeHorizontal; x++) RawSpawnsBlock[{x, y}] = RawDataMap[size_t(y)].MaterialsPool[size_t(x)];
    // Taken before anything is placed, so every cell starts free. It has to be a separate copy
    // because the wall cells of a vault keep their blocks yet are no longer free.
    CanPickToPivots = RawSpawnsBlock;
    for (const DataVault& vault : DataVaults) PlaceVault(RandomPosVault(vault.Size), vault);
    for (const DataVault& house : DataAboveEnvironment) PlaceHouse(RandomPosHome(house.Size).x, house);
}

DataFlood MapGenerateManager::CreateRawFlood(const DataZoneConfig& zone) const {
    DataFlood row;
    row.MaterialsPool.reserve(size_t(std::max(SizeHorizontal, 0)));
    for (int x = 0; x < SizeHorizontal; x++) row.MaterialsPool.push_back(GetRamdonRawMaterial(zone.MaterialsPool));
    return row;
}

std::string MapGenerateManager::GetRamdonRawMaterial(const std::vector<DataMaterialsConfig>& pool) {
    int total = 0;
    for (const DataMaterialsConfig& m : pool) total += m.WeightRandom;
    return MaterialAt(pool, Random::Range(0, total));
}

// Picks by running sum. With weights 3 and 1 the roll r is 0 to 3: rolls 0 to 2 are below the
// first sum, 3, and give the first material, while roll 3 is below only the second sum, 4, and
// gives the second. An entry of weight 0 is never picked, and an empty pool gives an empty name.
std::string MapGenerateManager::MaterialAt(const std::vector<DataMaterialsConfig>& pool, int r) {
    int running = 0;
    for (const DataMaterialsConfig& m : pool) {
        running += m.WeightRandom;
        if (running > r) return m.CodeName;
    }
    return {};
}

// Both ends are included, so a size of (4, 3) tests 5 by 4 cells, the same 20 that PlaceVault
// takes.
bool MapGenerateManager::FitVault(Vector2Int a, Vector2Int size) const {
    for (int i = a.y; i <= a.y + size.y; i++)
        for (int j = a.x; j <= a.x + size.x; j++)
            if (!CanPickToPivots.Contains({j, i})) return false;
    return true;
}

bool MapGenerateManager::FitHome(int x, Vector2Int size) const {
    for (int j = x; j <= x + size.x; j++)
        if (!CanPickToPivots.Contains({j, 0})) return false;
    return true;
}

Vector2Int MapGenerateManager::RandomPosVault(Vector2Int size) const {
    std::vector<Vector2Int> candidates;
    CanPickToPivots.ForEach([&](Vector2Int c, const std::string&) {
        // The cheap margin tests run before the cell-by-cell fit. In a grid 20 wide, a vault of
        // width 4 may start at columns 3 to 14; the last of these ends at column 18 and leaves
        // column 19 outside it.
        if (c.x + size.x + 1 < SizeHorizontal && c.x >= 3 && c.y >= 3 && c.y + size.y + 2 < SizeVertical() &&
            FitVault(c, size))
            candidates.push_back(c);
    });
    // With no candidate the answer is (0, 0), and GenerateLayout places the vault there as at any
    // other cell.
    if (candidates.empty()) return {0, 0};
    return candidates[size_t(Random::Range(0, int(candidates.size())))];
}

Vector2Int MapGenerateManager::RandomPosHome(Vector2Int size) const {
    // Whether a house fits depends on the column only: decide it once per column.
    std::vector<signed char> fits(size_t(std::max(SizeHorizontal, 0)), -1);
    std::vector<Vector2Int> candidates;
    CanPickToPivots.ForEach([&](Vector2Int c, const std::string&) {
        if (c.x < 3 || c.x + size.x + 1 >= SizeHorizontal) return;
        // -1 means not decided yet, 0 that the house does not fit, 1 that it does.
        signed char& fit = fits[size_t(c.x)];
        if (fit < 0) fit = FitHome(c.x, size) ? 1 : 0;
        // Free cells of every row are collected, though the caller uses only x. A column is
        // therefore as likely as its count of free cells: one with 10 is picked ten times as often
        // as one with 1.
        if (fit) candidates.push_back(c);
    });
    if (candidates.empty()) return {0, 0};
    return candidates[size_t(Random::Range(0, int(candidates.size())))];
}

void MapGenerateManager::PlaceVault(Vector2Int a, const DataVault& vault) {
    // The source stands on the first cell inside the walls. For a size of (4, 3) the loops below
    // clear 3 by 2 inner cells and leave the other 14 of the 20 as walls.
    RawSpawnsVaults[a + Vector2Int{1, 1}] = vault.Source;
    const Vector2Int size = vault.Size;
    for (int i = a.y; i <= a.y + size.y; i++)
        for (int j = a.x; j <= a.x + size.x; j++) {
            // The border keeps its blocks: the room's walls.
            if (a.y < i && i < a.y + size.y && a.x < j && j < a.x + size.x) RawSpawnsBlock.Erase({j, i});
            // Walls are struck out too, so a later vault that passes FitVault shares no wall with
            // this one.
            CanPickToPivots.Erase({j, i});
        }
}

void MapGenerateManager::PlaceHouse(int x, const DataVault& house) {
    // Two houses on one spawn cell cancel out: neither stands there.
    Vector2Int cell{x + 1, 0};
    if (!RawAboveEnvironment.Erase(cell)) RawAboveEnvironment[cell] = house.Source;
    // Only the free cells change: RawSpawnsBlock keeps its top row, so the ground under the house
    // is still spawned.
    for (int j = x; j <= x + house.Size.x; j++) CanPickToPivots.Erase({j, 0});
}

// ---- spawning ----

void MapGenerateManager::SpawnBlocks() {
    std::unordered_map<std::string, std::shared_ptr<Template>> prefabs;
    // emplace keeps the first entry when a code name is listed twice.
    for (const MaterialsConfig& m : materialPrefabs) prefabs.emplace(m.CodeName, m.Prefabs.Get());
    RawSpawnsBlock.ForEach([&](Vector2Int cell, const std::string& codeName) {
        auto found = prefabs.find(codeName);
        if (found == prefabs.end()) {
            // Content error: say it once per code name and leave such cells empty.
            Log::Error("map: no block template for material \"" + codeName + "\"");
            found = prefabs.emplace(codeName, nullptr).first;
        }
        if (!found->second) return;
        auto data = std::make_shared<DataMaterial>();
        data->CodeName = codeName;
        data->PosData = cell;
        data->PosWorld = CellToWorld(cell);
        SceneObject* go = GameObjectExtension::Spawn(found->second, Vector3(data->PosWorld), transform());
        data->module.Reset(go ? go->GetComponent<BlockModule>() : nullptr);
        // The block and the table share this one record. The record is stored even when the
        // spawned object has no BlockModule, which is why later users test module first.
        if (data->module) data->module->Create(data);
        DataSpawnsBlock[PosToKey(cell)] = std::move(data);
    });
}

void MapGenerateManager::SpawnVaults() {
    RawSpawnsVaults.ForEach([&](Vector2Int cell, const TemplateRef& source) {
        SpawnsVaults.emplace_back(GameObjectExtension::Spawn(source.Get(), Vector3(CellToWorld(cell)), transform()));
    });
}

void MapGenerateManager::SpawnHouses() {
    // On the ground line, whatever the height of the grid.
    RawAboveEnvironment.ForEach([&](Vector2Int cell, const TemplateRef& source) {
        SpawnsAboveEnvironment.emplace_back(
            GameObjectExtension::Spawn(source.Get(), {PivotSpawn.x + float(cell.x), 0, 0}, transform()));
    });
}

// ---- reset ----

void MapGenerateManager::ResetMap() {
    // One reset at a time: a second press while the map is being rebuilt would rebuild it twice.
    if (resetting_.running()) return;
    resetting_ = Routines::Start(this, HandleResetMap());
}

Routine MapGenerateManager::HandleResetMap() {
    co_await EndOfFrame();
    for (const Ref<SceneObject>& o : SpawnsVaults)
        if (o) Destroy(o.Get());
    for (const Ref<SceneObject>& o : SpawnsAboveEnvironment)
        if (o) Destroy(o.Get());
    co_await EndOfFrame();
    // Blocks go back to their pool through the records, so this has to come before DataSpawnsBlock
    // is cleared.
    DataSpawnsBlock.ForEach([](const std::string&, const std::shared_ptr<DataMaterial>& d) {
        if (d->module) d->module->ResetMap();
    });
    co_await EndOfFrame();
    // GenerateLayout adds to these tables. Old rows left in RawDataMap would be read again in
    // place of the new ones, and an old house left in RawAboveEnvironment would cancel a new one
    // on the same cell.
    RawSpawnsBlock.clear();
    RawSpawnsVaults.clear();
    RawAboveEnvironment.clear();
    RawDataMap.clear();
    DataSpawnsBlock.clear();
    co_await EndOfFrame();
    // Run to their ends here, so the cover lifts over a map that is all there.
    co_await HandleRawData();
    co_await HandleSpawnMaterials();
    DataSpawnsBlock.ForEach([](const std::string&, const std::shared_ptr<DataMaterial>& d) {
        if (d->module && d->module->Body()) d->module->Body()->CreatMap();
    });
    // Counted before the listeners run, so a state dump made by one of them already includes this
    // reset.
    resetsFinished_++;
    EndResetMap.Invoke();
}

// ---- state ----

Json MapGenerateManager::DumpState() const {
    Json rows = Json::array();
    for (int y = 0; y < SizeVertical(); y++) {
        Json row = Json::array();
        for (int x = 0; x < SizeHorizontal; x++) {
            // This reads the layout, not the live blocks: a destroyed block still shows its name
            // here and is listed under destroyedCells. An empty string is a cell without a block,
            // such as the inside of a vault.
            const std::string* code = RawSpawnsBlock.Find({x, y});
            row.push_back(code ? *code : "");
        }
        rows.push_back(std::move(row));
    }
    int alive = 0;
    Json destroyed = Json::array();
    DataSpawnsBlock.ForEach([&](const std::string& key, const std::shared_ptr<DataMaterial>& d) {
        // Each record is counted once, so alive and destroyed add up to the size of the table.
        if (d->module && d->module->stateBody()) destroyed.push_back(key);
        else alive++;
    });
    auto objects = [](const std::vector<Ref<SceneObject>>& list) {
        Json out = Json::array();
        for (const Ref<SceneObject>& o : list) {
            // Objects destroyed by an earlier reset remain in the list as empty handles.
            if (!o) continue;
            Vector3 p = o->transform()->position();
            Json entry = {{"name", o->name()}, {"position", {p.x, p.y}}};
            if (const HomeController* home = o->GetComponent<HomeController>()) {
                int frozen = 0, broken = 0;
                for (const Ref<DestroyCtyMaterial>& piece : home->materials) {
                    if (!piece) continue;
                    frozen += piece->_isFreeze;
                    broken += piece->Body() && piece->Body()->IsDeath;
                }
                entry["pieces"] = home->materials.size();
                entry["frozen"] = frozen;
                entry["broken"] = broken;
            }
            out.push_back(std::move(entry));
        }
        return out;
    };
    // A braced list is evaluated from left to right, so destroyed.size() is read before the array
    // is moved into the next entry. Swapping those two would risk reporting the count of a
    // moved-from array.
    Json j = {{"size", {SizeHorizontal, SizeVertical()}},
              {"rows", std::move(rows)},
              {"blocks", DataSpawnsBlock.size()},
              {"blocksAlive", alive},
              {"blocksDestroyed", destroyed.size()},
              {"destroyedCells", std::move(destroyed)},
              {"vaults", objects(SpawnsVaults)},
              {"houses", objects(SpawnsAboveEnvironment)},
              {"resetsFinished", resetsFinished_}};
    CallHook(WorldHooks::Get().DescribeRegistry, j);
    return j;
}

REFLECT(MapGenerateManager, Component, FIELD(Zones), FIELD(materialPrefabs), FIELD(SizeHorizontal), FIELD(PivotSpawn),
        FIELD(DataVaults), FIELD(DataAboveEnvironment), FIELD(bomberPlanePosStart), METHOD(ResetMap));

namespace {
// EndResetMap belongs to the class, not to one manager, so its listeners would outlive the
// manager; they are dropped here through Resets.
[[maybe_unused]] const bool kResetJoined = Resets::Join("map reset listeners", [] { MapGenerateManager::EndResetMap.RemoveAllListeners(); });
}  // namespace
