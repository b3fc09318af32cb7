#pragma once
// The registry of the battle scene: spawns units and items by code name, keeps the lists of what
// the player placed, enforces the unit limit, answers the searches of weapons and units, clears
// the scene, detonates the registered TNT one after another and switches the sky.
//
// Entries of objects destroyed elsewhere stay in the lists as absent entries; every search and
// command skips them.
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pools/pool_manager.h"
#include "platform/scene/event_list.h"
#include "util/manager_instance.h"
#include "util/registration_list.h"

class Camera;
class Collider;
class Unit;
class BodyParts;
class BaseItemController;
class ItemController;
class TNTMaterial;
class BlockModule;
class MaterialCustom;
class MaterialController;
class ListeningEvent;
class UnlockAdsItem;

class BattleManager : public Component {
public:
    // The registry of the current battle scene: the last one created.
    static inline LastInstance<BattleManager> Instance;
    static constexpr float NoDistance = std::numeric_limits<float>::max();

    Ref<Camera> CamBattle;
    std::vector<Ref<Unit>> units;                 // spawned through SpamUnit, in spawn order
    std::vector<Ref<ItemController>> items;      // spawned through SpamItem, in spawn order
    std::vector<Ref<SceneObject>> CacheSpawns;    // every unit and item spawned here, in spawn order
    std::vector<Ref<SceneObject>> ObjectSpawns;   // map objects the player placed
    std::vector<Ref<TNTMaterial>> TNTSpawns;      // explosives waiting for the chain detonation
    std::vector<Ref<BlockModule>> BlockOnDes;     // blocks destroyed since the last rebuild
    RegistrationList<MaterialCustom> materialCustoms;
    std::vector<Ref<MaterialController>> materials;  // authored with the scene
    std::map<int, Ref<ListeningEvent>> listeningEvents;  // by scene-object instance id
    std::map<std::string, std::vector<Ref<UnlockAdsItem>>> UnlockAdsItems;
    int LimitUnit = 10;    // units the player may spawn between two full clears
    int CurLimitUnit = 0;  // units spawned since the last full clear
    Ref<SceneObject> PlaneClound, PlaneStar;  // day clouds, night stars
    Ref<Transform> camTarget;
    Ref<Unit> camUnit;
    // Asks the open activity panels to close; true when the machine panel closes too.
    EventList<bool> ClosePanels;

    // Spawning, at a world position, without parent, through the pools.
    std::optional<DataPool<Unit>> SpamUnit(const std::string& codeName, Vector3 pos);
    // A custom unit: its template spawned as SpamUnit does, then dressed with the mod's pictures.
    // None (with a warning) for a mod the record does not hold or whose template is missing.
    std::optional<DataPool<Unit>> SpamMod(const std::string& modId, Vector3 pos);
    std::optional<DataPool<BaseItemController>> SpamItem(const std::string& codeName, Vector3 posSpawn);
    // SpamItem, then OnInit with the spawn point as the gesture's one touch point, as a tap there.
    std::optional<DataPool<BaseItemController>> SpamItemTapped(const std::string& codeName, Vector3 posSpawn);
    // A drag over these world points: the item comes where the finger lifts and hears every point.
    std::optional<DataPool<BaseItemController>> SpamItemDragged(const std::string& codeName,
                                                                const std::vector<Vector3>& worldPoints);
    void AddCacheSpawn(SceneObject* go);

    // Registration by the owners of the objects.
    void AddObjectSpawn(SceneObject* obj);
    void AddTNTSpawn(TNTMaterial* tnt);
    void AddBlockModuleOnDes(BlockModule* block);
    void AddMaterialCustoms(MaterialCustom* materialCustom);
    void RemoveMaterialCustoms(MaterialCustom* materialCustom);
    void AddUnlockAdsItems(const std::string& codename, const Ref<UnlockAdsItem>& unlockAdsItem);
    void RegisterListeningEvent(ListeningEvent* e);

    // Searches. The nearest-unit searches give the last of equally near candidates, and `dis`
    // the best distance (NoDistance when none was taken).
    Unit* GetUnitWithID(const std::string& id) const;
    Unit* GetNearestEnemy(const Transform* center, float& dis, bool igonesDeath) const;
    // Units hostile to center: not on its non-zero team, not itself.
    Unit* GetNearestEnemy(const Unit* center, float& dis, const std::vector<std::string>& codenameIgones,
                          bool igonesDeath, const std::vector<Unit*>& UnitIgones = {}) const;
    Unit* GetNearestEnemy(Vector3 center, float& dis, const std::vector<std::string>& codenameIgones,
                          bool igonesDeath, const std::vector<Unit*>& UnitIgones = {}) const;
    // Among the units none of whose body parts has its main collider in collIgones.
    Unit* GetNearestEnemyWithList(Vector3 center, float& dis, const std::vector<Collider*>& collIgones,
                                  bool igonesDeath) const;
    BodyParts* SearchBodyParts(const std::string& id, bool igonesDeath) const;
    // The registered units still in the scene, in spawn order (the state dump's "units").
    std::vector<Unit*> PresentUnits() const;
    // The registered items in play (not back in their pools), in spawn order (the dump's "items").
    std::vector<ItemController*> PresentItems() const;
    MaterialCustom* GetMaterialCustoms(int ID) const;
    MaterialController* GetMaterials(int ID) const;
    // The registered item in play whose root has this id and whose being held is isUsed, or null.
    BaseItemController* GetItem(const std::string& idGo, bool isGameObj, bool isUsed) const;

    // Commands of the item menu.
    void ClearCacheObj();
    void ClearLatestCache();
    void ResetObjectMap();
    void UndoObjectSpawn();
    void ReBuildBlockDes();
    void ActiveTNT();
    void StartBattle();
    void SetSkyColor(Color color, bool isOn);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine ChainTNT(std::vector<Ref<TNTMaterial>> pieces);
    std::shared_ptr<Template> ItemTemplate(const std::string& codeName) const;
    // The collections of a battle scene run without the interface (which otherwise holds them).
    ResourceCollections ownCollections_;
};
