/*
 * Keeps the lists of a battle's spawned units, items, map objects, explosives and broken blocks,
 * and answers searches over them. Awake installs lambdas in shared hook tables, so the world,
 * unit, item and ad code reaches the registry without calling it directly; OnDestroy takes them
 * out again because they capture this object. A spawn goes through a template lookup and the
 * pools, then into a typed list and into CacheSpawns, which the clear commands work from. Objects
 * can vanish between calls, so a list entry is tested before its object is used, and commands that
 * may change a list while walking it walk a copy.
 */
#include "registry/battle_manager.h"

#include <algorithm>

#include "pools/game_object_extension.h"
#include "services/ads_hooks.h"
#include "services/tracking_manager.h"
#include "services/unlock_ads_item.h"
#include "pools/main_id.h"
#include "units/listening_event.h"
#include "core/game_manager.h"
#include "platform/physics/collider.h"
#include "platform/runtime/state_dump.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/base/log.h"
#include "items/item_controller.h"
#include "items/item_hooks.h"
#include "pools/spawn_hooks.h"
#include "units/activity_unit.h"
#include "units/apply_data_setup_mod.h"
#include "units/body_parts.h"
#include "units/grabbing.h"
#include "units/unit.h"
#include "units/unit_hooks.h"
#include "world/block_module.h"
#include "world/material_controller.h"
#include "world/material_custom.h"
#include "world/tnt_material.h"
#include "world/world_hooks.h"

namespace {
// Compares by object identity, so two objects with equal contents still count as different
// entries.
template <typename T> bool Listed(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.Get() == item; });
}

// The entries that remain keep their relative order, which the lists rely on as spawn order.
template <typename T> void DropAbsent(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Gone, or going at the end of this frame with itself or a parent.
bool Leaving(const Component* c) {
    // A null component counts as leaving, so a filter built on this also drops absent entries.
    if (!c) return true;
    // The walk includes the object itself and goes up to the root, because destroying a parent
    // takes its children along even though they are not queued themselves.
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (t->gameObject()->IsDestroyQueued()) return true;
    return false;
}

// Distances between units are measured in the plane; depth is dropped.
Vector2 Flat(Vector3 v) { return {v.x, v.y}; }

// The nearest-unit rule shared by every search: candidates in spawn order (living ones only when
// igonesDeath, without unitIgones), kept by `keep`; a candidate at a distance less than or equal
// to the best so far is taken, so among equals the last one wins. The answer is the first unit
// with the taken candidate's id, none for an empty id.
template <typename Keep>
Unit* Nearest(const BattleManager& bm, Vector2 center, float& dis, bool igonesDeath,
              const std::vector<Unit*>& unitIgones, Keep keep) {
    // Starting at the largest float lets the first kept candidate at any finite distance be taken.
    // dis is overwritten on entry, so a value the caller puts there has no effect.
    dis = BattleManager::NoDistance;
    const Unit* taken = nullptr;
    for (const Ref<Unit>& r : bm.units) {
        const Unit* u = r.Get();
        if (!u || (igonesDeath && u->isDeath)) continue;
        // The ignore list is only compared by address, never dereferenced, so it may hold units
        // that are not registered.
        if (std::find(unitIgones.begin(), unitIgones.end(), u) != unitIgones.end()) continue;
        if (!keep(*u)) continue;
        float d = Vector2::Distance(center, u->PosMain());
        // With candidates at distances 5, 3 and 3, the first sets dis to 5, the second lowers it
        // to 3, and the third replaces the second because 3 <= 3.
        if (d <= dis) {
            dis = d;
            taken = u;
        }
    }
    // dis still holds the taken candidate's distance when an empty id makes the result null, so
    // callers must test the pointer rather than dis.
    if (!taken || taken->id.empty()) return nullptr;
    return bm.GetUnitWithID(taken->id);
}
}  // namespace

void BattleManager::Awake() {
    // Makes this the current registry; OnDestroy compares against it to decide whether the hooks
    // are still its own to remove.
    Instance.Take(this);
    // Collections that are already current are left in use. Otherwise the registry loads its own
    // and publishes the address of its member, which must be withdrawn before this object dies.
    if (!ResourceCollections::Current()) {
        ownCollections_ = ResourceCollections::Load();
        ResourceCollections::SetCurrent(&ownCollections_);
    }
    // The map, its materials and the units reach the registry through their hook tables.
    WorldHooks& world = WorldHooks::Get();
    world.AddBlockModuleOnDes = [this](BlockModule* b) { AddBlockModuleOnDes(b); };
    world.AddMaterialCustoms = [this](MaterialCustom* m) { AddMaterialCustoms(m); };
    world.RemoveMaterialCustoms = [this](MaterialCustom* m) { RemoveMaterialCustoms(m); };
    world.AddTNTSpawn = [this](TNTMaterial* t) { AddTNTSpawn(t); };
    world.DescribeRegistry = [this](Json& j) {
        size_t materials = 0, tnt = 0, rebuild = 0;
        // Each present entry adds one and each absent entry adds zero, so a list of three with one
        // destroyed object reports 2.
        for (const auto& m : materialCustoms) materials += bool(m);
        for (const auto& t : TNTSpawns) tnt += bool(t);
        for (const auto& b : BlockOnDes) rebuild += bool(b);
        j["materialsRegistered"] = materials;
        j["tntRegistered"] = tnt;
        j["blocksToRebuild"] = rebuild;
    };
    UnitHooks& units = UnitHooks::Get();
    units.RegisterListeningEvent = [this](ListeningEvent* e) { RegisterListeningEvent(e); };
    units.GetItem = [this](const std::string& id, bool isGameObj, bool isUsed) { return GetItem(id, isGameObj, isUsed); };
    units.SearchBodyParts = [this](const std::string& id, bool igonesDeath) { return SearchBodyParts(id, igonesDeath); };
    AdsHooks::Get().addUnlockAdsItem = [this](const std::string& codename, UnlockAdsItem* lock) {
        AddUnlockAdsItems(codename, lock);
    };
    // The hook leaves dead units out and excludes no code names; the team and self rules come from
    // the overload that takes a unit.
    units.GetNearestEnemyOf = [this](const Unit* center, float& dis) { return GetNearestEnemy(center, dis, {}, true); };
    units.GetNearestUnitTo = [this](Vector3 center, float& dis, const Unit* ignore) {
        std::vector<Unit*> skip;
        // The cast only fits the list's element type; the search does not modify ignored units.
        if (ignore) skip.push_back(const_cast<Unit*>(ignore));
        return GetNearestEnemy(center, dis, {}, true, skip);
    };
    units.HoldItem = [](Unit* u, BaseItemController* it) {
        auto* item = dynamic_cast<ItemController*>(it);
        // Only the one hand this lookup returns is considered. If it already holds something, or
        // the item is not an ItemController, the call does nothing.
        Grabbing* hand = u ? u->gameObject()->GetComponentInChildren<Grabbing>() : nullptr;
        if (item && hand && !hand->currentlyHolding) item->OnPickup(u, hand);
    };
    units.ToggleFollowCamera = [this](Unit* u) {
        Transform* main = u && u->rgMainMovement ? u->rgMainMovement->transform() : nullptr;
        // Asking again for the unit being followed stops following, while asking for another one
        // switches straight to it. The first test keeps an empty target from matching a unit
        // without a main body.
        if (camTarget && camTarget.Get() == main) {
            camTarget.Reset(nullptr);
            camUnit.Reset(nullptr);
        } else {
            camTarget.Reset(main);
            camUnit.Reset(u);
        }
    };
    ItemHooks& itemHooks = ItemHooks::Get();
    itemHooks.GetMaterialCustoms = [this](int id) { return GetMaterialCustoms(id); };
    itemHooks.AddObjectSpawn = [this](SceneObject* obj) { AddObjectSpawn(obj); };
    itemHooks.SpawnItem = [this](const std::string& codeName, Vector3 at) {
        return SpamItemTapped(codeName, at).has_value();
    };
    itemHooks.SpamUnit = [this](const std::string& code, Vector3 pos) -> Unit* {
        auto d = SpamUnit(code, pos);
        return d ? d->MainScript.Get() : nullptr;
    };
    itemHooks.GetNearestUnitExcept = [this](Vector3 center, float& dis, const std::vector<Unit*>& except) {
        return GetNearestEnemy(center, dis, {}, true, except);
    };
    itemHooks.GetNearestEnemyWithList = [this](Vector3 center, float& dis, const std::vector<Collider*>& except) {
        return GetNearestEnemyWithList(center, dis, except, true);
    };
    // The camera is chosen at each call, so a CamBattle assigned later is picked up, with the main
    // camera as the fallback.
    SpawnHooks::Get().BattleCamera = [this] { return CamBattle ? CamBattle.Get() : Camera::main(); };
    StateDump::AddSection("items", [this] {
        Json list = Json::array();
        for (const ItemController* i : PresentItems()) list.push_back(i->Describe());
        return list;
    });
    // The dump is built from PresentUnits, the same list the script commands index, so entry N
    // here is the unit a script addresses as N.
    StateDump::AddSection("units", [this] {
        Json list = Json::array();
        for (const Unit* u : PresentUnits()) list.push_back(u->Describe());
        return list;
    });
}

void BattleManager::OnDestroy() {
    // If a newer registry has already taken over, the hooks point to that one. Clearing them here
    // would cut off the live battle.
    if (Instance != this) return;
    Instance.Release(this);
    StateDump::RemoveSection("units");
    StateDump::RemoveSection("items");
    // Withdraws only the collections this registry published; those set by someone else stay
    // current.
    if (ResourceCollections::Current() == &ownCollections_) ResourceCollections::SetCurrent(nullptr);
    WorldHooks::Reset();
    UnitHooks::Reset();
    // Only the single ad hook set in Awake is cleared, not the whole table.
    AdsHooks::Get().addUnlockAdsItem = nullptr;
    SpawnHooks::Reset();
    // Touch control keeps its own hook.
    ItemHooks& itemHooks = ItemHooks::Get();
    itemHooks.GetMaterialCustoms = nullptr;
    itemHooks.AddObjectSpawn = nullptr;
    itemHooks.SpawnItem = nullptr;
    itemHooks.SpamUnit = nullptr;
    itemHooks.GetNearestUnitExcept = nullptr;
    itemHooks.GetNearestEnemyWithList = nullptr;
}

// Units are looked up here too, under the same ITEM type. The result is null when no collections
// are current.
std::shared_ptr<Template> BattleManager::ItemTemplate(const std::string& codeName) const {
    const ResourceCollections* c = ResourceCollections::Current();
    return c ? c->GetResourceObj(codeName, TypeResourceObj::ITEM) : nullptr;
}

// ---- spawning ----

std::optional<DataPool<Unit>> BattleManager::SpamUnit(const std::string& codeName, Vector3 pos) {
    DataPool<Unit> d = GameObjectExtension::Manager().SpawnSpecial<Unit>(ItemTemplate(codeName), pos, nullptr);
    if (!d.MainScript) return std::nullopt;
    units.emplace_back(d.MainScript.Get());
    AddCacheSpawn(d.Go.Get());
    // Counts spawns, not living units: a unit's death or ClearLatestCache does not lower it, and
    // only ClearCacheObj sets it back to zero.
    CurLimitUnit++;
    return d;
}

std::optional<DataPool<Unit>> BattleManager::SpamMod(const std::string& modId, Vector3 pos) {
    GameManager* gm = GameManager::Instance.Get();
    const DataMod* mod = nullptr;
    if (gm)
        if (auto it = gm->gamerData.AllMods.find(modId); it != gm->gamerData.AllMods.end()) mod = &it->second;
    const DataSetupMod* setup = mod ? mod->GetDataSetUpMod() : nullptr;
    // Checked before anything is spawned, so an unknown mod or one without setup data leaves no
    // undressed unit in the scene.
    if (!mod || !setup) {
        Log::Warning("no custom unit '" + modId + "' to spawn");
        return std::nullopt;
    }
    auto d = SpamUnit(mod->TemplateCode(), pos);
    if (!d) {
        Log::Warning("custom unit '" + mod->CodeName + "': no template '" + mod->TemplateCode() + "'");
        return std::nullopt;
    }
    // Dressing needs the live instance, so it follows the spawn; the spawn is tracked only once
    // both have happened.
    ApplyDataSetupMod::Dress(*d->MainScript.Get(), modId, *setup);
    TrackingManager::TrackingModSpawn();
    return d;
}

std::optional<DataPool<BaseItemController>> BattleManager::SpamItem(const std::string& codeName, Vector3 posSpawn) {
    // The spawn point's depth is replaced by 0, whatever the caller passes.
    DataPool<BaseItemController> d = GameObjectExtension::Manager().SpawnSpecial<BaseItemController>(
        ItemTemplate(codeName), {posSpawn.x, posSpawn.y, 0}, nullptr);
    if (!d.MainScript) return std::nullopt;
    // Other kinds of BaseItemController are spawned and cached for clearing but do not enter
    // items, so GetItem and the dump do not see them.
    if (auto* item = dynamic_cast<ItemController*>(d.MainScript.Get())) {
        // A pooled instance spawned again moves to the end: the list keeps spawn order.
        std::erase_if(items, [item](const Ref<ItemController>& r) { return !r || r.Get() == item; });
        items.emplace_back(item);
    }
    AddCacheSpawn(d.Go.Get());
    return d;
}

std::optional<DataPool<BaseItemController>> BattleManager::SpamItemTapped(const std::string& codeName,
                                                                          Vector3 posSpawn) {
    // A tap is a drag with one point, so both take the same path.
    return SpamItemDragged(codeName, {posSpawn});
}

std::optional<DataPool<BaseItemController>> BattleManager::SpamItemDragged(const std::string& codeName,
                                                                           const std::vector<Vector3>& worldPoints) {
    if (worldPoints.empty()) return std::nullopt;
    // For a drag from (1,0) to (4,2) the item is spawned at (4,2), and OnInit then receives both
    // points in that order.
    auto d = SpamItem(codeName, worldPoints.back());
    if (!d) return d;
    std::vector<Vector3> screen;
    // OnInit expects touch points, which are in screen space, so the world points are converted
    // first.
    for (const Vector3& p : worldPoints) screen.push_back(BaseItemController::ConvertToScreen(p));
    d->MainScript->OnInit(screen);
    return d;
}

void BattleManager::AddCacheSpawn(SceneObject* go) {
    // Pruning at each spawn keeps the list from growing with objects that are already gone: A,
    // absent, C becomes A, C and then the new object. The newest spawn is therefore at the back,
    // where ClearLatestCache looks.
    DropAbsent(CacheSpawns);
    CacheSpawns.emplace_back(go);
}

// ---- registration ----

void BattleManager::AddObjectSpawn(SceneObject* obj) {
    // A repeated registration keeps its first position, which matters because UndoObjectSpawn
    // works from the back.
    if (!Listed(ObjectSpawns, obj)) ObjectSpawns.emplace_back(obj);
}

void BattleManager::AddTNTSpawn(TNTMaterial* tnt) {
    if (!Listed(TNTSpawns, tnt)) TNTSpawns.emplace_back(tnt);
}

// Each block is listed once, so ReBuildBlockDes rebuilds it once, with a delay taken from its
// position here.
void BattleManager::AddBlockModuleOnDes(BlockModule* block) {
    if (!Listed(BlockOnDes, block)) BlockOnDes.emplace_back(block);
}

void BattleManager::AddMaterialCustoms(MaterialCustom* materialCustom) {
    // Every block of the map registers and leaves again: both are constant-time.
    materialCustoms.Add(materialCustom);
}

void BattleManager::RemoveMaterialCustoms(MaterialCustom* materialCustom) { materialCustoms.Remove(materialCustom); }

void BattleManager::AddUnlockAdsItems(const std::string& codename, const Ref<UnlockAdsItem>& unlockAdsItem) {
    // One code name can have several locks; its list is created at the first registration.
    UnlockAdsItems[codename].push_back(unlockAdsItem);
}

void BattleManager::RegisterListeningEvent(ListeningEvent* e) {
    // One listener is kept per scene object; a later registration for the same object replaces the
    // earlier one.
    listeningEvents[e->gameObject()->GetInstanceID()].Reset(e);
}

// ---- searches ----

Unit* BattleManager::GetUnitWithID(const std::string& id) const {
    for (const Ref<Unit>& u : units)
        if (u && u->id == id) return u.Get();
    return nullptr;
}

Unit* BattleManager::GetNearestEnemy(const Transform* center, float& dis, bool igonesDeath) const {
    // Nothing is filtered by team or identity, so a unit standing at the transform itself can be
    // the answer.
    return Nearest(*this, Flat(center->position()), dis, igonesDeath, {}, [](const Unit&) { return true; });
}

Unit* BattleManager::GetNearestEnemy(const Unit* center, float& dis, const std::vector<std::string>& codenameIgones,
                                     bool igonesDeath, const std::vector<Unit*>& UnitIgones) const {
    return Nearest(*this, center->PosMain(), dis, igonesDeath, UnitIgones, [&](const Unit& u) {
        // Team 0 means no allies. A centre on team 1 skips team 1 and keeps teams 0 and 2, while a
        // centre on team 0 keeps other team 0 units as well.
        if (center->teamID != 0 && u.teamID == center->teamID) return false;
        // The centre is recognised by id rather than address, so any unit sharing its id is left
        // out too.
        return u.id != center->id && !Contains(codenameIgones, u.codeName);
    });
}

Unit* BattleManager::GetNearestEnemy(Vector3 center, float& dis, const std::vector<std::string>& codenameIgones,
                                     bool igonesDeath, const std::vector<Unit*>& UnitIgones) const {
    // A bare point has no team, so only the code names and the ignore list exclude units.
    return Nearest(*this, Flat(center), dis, igonesDeath, UnitIgones,
                   [&](const Unit& u) { return !Contains(codenameIgones, u.codeName); });
}

Unit* BattleManager::GetNearestEnemyWithList(Vector3 center, float& dis, const std::vector<Collider*>& collIgones,
                                             bool igonesDeath) const {
    return Nearest(*this, Flat(center), dis, igonesDeath, {}, [&](const Unit& u) {
        // One listed collider on any part rules out the whole unit. Parts without a collider are
        // passed over, and a unit with no parts is kept.
        return std::none_of(u.bodyParts.begin(), u.bodyParts.end(), [&](const Ref<BodyParts>& bp) {
            return bp && bp->polygonCollider &&
                   std::find(collIgones.begin(), collIgones.end(), bp->polygonCollider.Get()) != collIgones.end();
        });
    });
}

BodyParts* BattleManager::SearchBodyParts(const std::string& id, bool igonesDeath) const {
    for (const Ref<Unit>& u : units) {
        if (!u || (igonesDeath && u->isDeath)) continue;
        // The first unit in spawn order that has the part wins; later units with the same part id
        // are not reached.
        if (BodyParts* bp = u->GetBodyParts(id)) return bp;
    }
    return nullptr;
}

std::vector<Unit*> BattleManager::PresentUnits() const {
    std::vector<Unit*> out;
    for (const Ref<Unit>& u : units)
        if (u) out.push_back(u.Get());
    return out;
}

// Items returned to their pool still exist but are inactive, so presence alone is not enough here
// as it is for units.
std::vector<ItemController*> BattleManager::PresentItems() const {
    std::vector<ItemController*> out;
    for (const Ref<ItemController>& i : items)
        if (i && i->gameObject()->activeInHierarchy()) out.push_back(i.Get());
    return out;
}

MaterialCustom* BattleManager::GetMaterialCustoms(int ID) const {
    for (const Ref<MaterialCustom>& m : materialCustoms)
        if (m && m->IDMaterial == ID) return m.Get();
    return nullptr;
}

// Matches the instance id of the scene object, whereas GetMaterialCustoms matches the material's
// own IDMaterial.
MaterialController* BattleManager::GetMaterials(int ID) const {
    for (const Ref<MaterialController>& m : materials)
        if (m && m->gameObject()->GetInstanceID() == ID) return m.Get();
    return nullptr;
}

// The unnamed flag has no influence on the result. If several items match, the earliest spawned is
// returned.
BaseItemController* BattleManager::GetItem(const std::string& idGo, bool, bool isUsed) const {
    for (ItemController* item : PresentItems())
        if (item->IsUsed() == isUsed && ExtensionMethods::MainID(item->gameObject()) == idGo) return item;
    return nullptr;
}

// ---- commands ----

void BattleManager::ClearCacheObj() {
    // Widens the clear beyond recorded spawns to the registry's own children and to the active
    // items in the world, whoever created them.
    for (Transform* child : transform()->children()) CacheSpawns.emplace_back(child->gameObject());
    for (Component* c : World::Get().activeComponents())
        if (auto* item = dynamic_cast<BaseItemController*>(c)) CacheSpawns.emplace_back(item->gameObject());
    // Tween completions may spawn or destroy: walk a copy and look again before each destroy.
    const std::vector<Ref<SceneObject>> spawned = CacheSpawns;
    for (const Ref<SceneObject>& obj : spawned) {
        // The reference is tested again after each step, because clearing tweens or despawning
        // children can already have removed the object.
        if (!obj) continue;
        if (GameManager::Instance) GameManager::Instance->ClearTweenObj(obj.Get());
        if (obj) ExtensionMethods::DespawnPooledChildren(obj.Get());
        if (obj) Destroy(obj.Get());
    }
    // The items list is not emptied here: PresentItems skips its absent or inactive entries, and
    // the next SpamItem of an ItemController drops the absent ones.
    units.clear();
    CacheSpawns.clear();
    CurLimitUnit = 0;
    ClosePanels.Invoke(true);
}

void BattleManager::ClearLatestCache() {
    if (CacheSpawns.empty() || !CacheSpawns.back()) return;
    // The pointer is taken before the pop, which removes the list's reference to the object.
    SceneObject* last = CacheSpawns.back().Get();
    CacheSpawns.pop_back();
    ExtensionMethods::DespawnPooledChildren(last);
    Destroy(last);
    // Destruction is only queued until the end of the frame, so the unit still looks present here.
    // Testing for the queued state removes it from searches at once.
    std::erase_if(units, [](const Ref<Unit>& u) { return Leaving(u.Get()); });
    ClosePanels.Invoke(false);
}

void BattleManager::ResetObjectMap() {
    for (const Ref<SceneObject>& obj : ObjectSpawns)
        if (obj) Destroy(obj.Get());
    ObjectSpawns.clear();
    // Blocks and explosives of the old map are forgotten together with its objects, so a later
    // rebuild or detonation does not act on them.
    BlockOnDes.clear();
    TNTSpawns.clear();
}

void BattleManager::UndoObjectSpawn() {
    if (ObjectSpawns.empty()) return;
    if (ObjectSpawns.back()) Destroy(ObjectSpawns.back().Get());
    // The entry is removed even if its object is already gone, so each call uses up exactly one
    // entry.
    ObjectSpawns.pop_back();
}

void BattleManager::ReBuildBlockDes() {
    // Rebuilding may register blocks again, which would disturb a walk over the live list.
    const std::vector<Ref<BlockModule>> blocks = BlockOnDes;
    for (size_t i = 0; i < blocks.size(); i++)
        if (blocks[i]) blocks[i]->Rebuild(float(i) * 0.001f);
    // This also drops any block that registered while the loop was running.
    BlockOnDes.clear();
}

void BattleManager::ActiveTNT() {
    // The list is passed by value, so the routine owns its pieces across its waits.
    if (!TNTSpawns.empty()) Routines::Start(this, ChainTNT(TNTSpawns));
}

Routine BattleManager::ChainTNT(std::vector<Ref<TNTMaterial>> pieces) {
    // Walks its own copy: explosions register and destroy pieces while it runs.
    for (const Ref<TNTMaterial>& tnt : pieces) {
        // The wait comes before each piece, absent ones included: three pieces go off after
        // roughly 0.03, 0.06 and 0.09. The reference is tested after the wait, since an earlier
        // blast may have destroyed the piece meanwhile.
        co_await Wait(0.03f);
        if (tnt) tnt->OnItemDestroy();
    }
    co_await Wait(0.2f);
    // Pieces registered during the chain stay armed for the next detonation.
    std::erase_if(TNTSpawns, [&](const Ref<TNTMaterial>& r) { return !r || Listed(pieces, r.Get()); });
}

void BattleManager::StartBattle() {
    // Picking up and attacking run unit code that may spawn others, so the loop walks a copy;
    // units added meanwhile wait for the next call.
    const std::vector<Ref<Unit>> list = units;
    for (const Ref<Unit>& u : list) {
        // Units already marked ready are passed over, so starting the battle again does not
        // restart them.
        if (!u || !u->activityUnit || u->activityUnit->ReadyFight) continue;
        u->activityUnit->PickUpObj();
        u->activityUnit->StartAutoAtk();
    }
}

// isOn selects night: stars are shown and clouds hidden, and the reverse for day. Each scene
// reference is optional and skipped when unset.
void BattleManager::SetSkyColor(Color color, bool isOn) {
    if (CamBattle) CamBattle->backgroundColor = color;
    if (PlaneClound) PlaneClound->SetActive(!isOn);
    if (PlaneStar) PlaneStar->SetActive(isOn);
}

// The methods listed are the commands without parameters. State built up during a battle, such as
// units, CacheSpawns and CurLimitUnit, is left out.
REFLECT(BattleManager, Component, FIELD(CamBattle), FIELD(materials), FIELD(LimitUnit), FIELD(PlaneClound),
        FIELD(PlaneStar), FIELD(ClosePanels), METHOD(ClearCacheObj), METHOD(ClearLatestCache),
        METHOD(ResetObjectMap), METHOD(UndoObjectSpawn), METHOD(ReBuildBlockDes), METHOD(ActiveTNT),
        METHOD(StartBattle))
