#pragma once
// Units and items from the shipped templates on a flat floor, spawned through the battle registry
// as a player's spawns are, so hits find their body parts and units their targets.
#include "items/activity_item.h"
#include "items/item_controller.h"
#include "registry/battle_manager.h"
#include "units/activity_unit.h"
#include "units/unit_fixture.h"

class FightWorld : public UnitWorld {
protected:
    void SetUp() override {
        UnitWorld::SetUp();
        bm = SceneObject::Create("Battle")->AddComponent<BattleManager>();
    }
    Unit* SpawnUnit(const std::string& code, Vector2 at, int team = 0) {
        auto d = bm->SpamUnit(code, {at.x, at.y, 0});
        EXPECT_TRUE(d) << code;
        if (!d) return nullptr;
        d->MainScript->InitAwake();
        d->MainScript->SetTeamID(team);
        return d->MainScript.Get();
    }
    ItemController* SpawnItem(const std::string& code, Vector2 at) {
        auto d = bm->SpamItem(code, {at.x, at.y, 0});
        EXPECT_TRUE(d) << code;
        if (!d) return nullptr;
        d->MainScript->OnInit({});
        return dynamic_cast<ItemController*>(d->MainScript.Get());
    }
    static float Hp(const Unit* u) { return u->currentHp; }

    BattleManager* bm = nullptr;
};
