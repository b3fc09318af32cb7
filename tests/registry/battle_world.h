/*
 * Sets up in order: the base fixture resets the engine, then the JSON files are written, loaded
 * and made current, and the BattleManager comes last. The three templates differ in kind: Soldier
 * carries a Unit, Gun an item controller, Rock no component. AddUnit bypasses them and puts a unit
 * straight into the manager's list.
 */
#pragma once
// A battle scene for registry tests: item templates in a throw-away resource folder, their
// collections made current, a pool manager and the registry.
#include "registry/battle_manager.h"
#include "support/pool_probe.h"
#include "support/temp_assets.h"
#include "units/unit.h"

class BattleWorld : public PoolWorld {
protected:
    void SetUp() override {
        PoolWorld::SetUp();
        assets.Write("Prefabs/Soldier.json", R"({"name": "Soldier", "components": [{"type": "Unit", "codeName": "Soldier"}],
            "children": [{"name": "Head", "components": [{"type": "BodyParts"}]}]})");
        assets.Write("Prefabs/Gun.json", R"({"name": "Gun", "components": [{"type": "BaseItemController"}]})");
        assets.Write("Prefabs/Rock.json", R"({"name": "Rock"})");
        assets.Write("Objects/ItemObjectCollection.json", R"({"type": "GameObjectCollection", "gameObjects": [
            {"CodeName": "Soldier", "Source": "template:Soldier"},
            {"CodeName": "Gun", "Source": "template:Gun"},
            {"CodeName": "Rock", "Source": "template:Rock"}]})");
        // Adds the other six collections; the ItemObjectCollection written above stays, because
        // files that exist are skipped.
        assets.WriteEmptyCollections();
        collections = ResourceCollections::Load();
        // Hands out the address of a fixture member, so TearDown has to clear it before the
        // fixture is destroyed.
        ResourceCollections::SetCurrent(&collections);
        battleObject = SceneObject::Create("Battle");
        bm = battleObject->AddComponent<BattleManager>();
    }
    void TearDown() override {
        ResourceCollections::SetCurrent(nullptr);
        PoolWorld::TearDown();
    }
    // A unit placed by hand: no main body, so its position is its object's.
    Unit* AddUnit(const std::string& id, int team, Vector2 pos, const std::string& code = "U", bool dead = false) {
        SceneObject* o = SceneObject::Create("Unit " + id);
        o->transform()->SetPosition({pos.x, pos.y, 0});
        auto* u = o->AddComponent<Unit>();
        u->id = id;
        u->teamID = team;
        u->codeName = code;
        u->isDeath = dead;
        // Needs bm, so call AddUnit only after SetUp.
        bm->units.emplace_back(u);
        return u;
    }

    TempAssets assets;
    ResourceCollections collections;
    SceneObject* battleObject = nullptr;
    BattleManager* bm = nullptr;
};
