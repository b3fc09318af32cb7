#pragma once
// A battle scene for the destructible world: the project's layers, a throw-away resource folder
// with small block, effect and piece templates, a pool manager, the battle registry, and a map
// built from a template so its fields are in place before it wakes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "registry/battle_manager.h"
#include "pools/pool_manager.h"
#include "platform/assets/project_settings.h"
#include "platform/physics/physics.h"
#include "platform/scene/layers.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "platform/time/time.h"
#include "support/temp_assets.h"
#include "world/block_module.h"
#include "world/map_generate_manager.h"
#include "world/material_custom.h"

class WorldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Engine::Get().Reset();
        // Seeded, then frames last what each test asks.
        Engine::Get().SetDeterministic(true, kFrame, 5);
        Engine::Get().SetDeterministic(false, kFrame, 0);
        std::ifstream settings(std::string(SANDBOX_SOURCE_ASSETS) + "/ProjectSettings.json");
        std::stringstream text;
        text << settings.rdbuf();
        assets.Write("ProjectSettings.json", text.str());
        ProjectSettings::Load();
        // A block: the collider on its own object at the cell's position, the picture on a child.
        for (const char* code : {"A", "B"})
            assets.Write(std::string("Prefabs/Block") + code + ".json", R"({"name": "Block)" + std::string(code) +
                R"(", "layer": "MapCell", "components": [
                  {"type": "BoxCollider"},
                  {"type": "MaterialCustom", "MaxHp": 1000},
                  {"type": "BlockModule", "body": "@.:MaterialCustom", "Visual": "@Visual:SpriteRenderer",
                   "Col": "@.:BoxCollider", "FxImpact": "template:Dust"}],
                "children": [{"name": "Visual", "components": [{"type": "SpriteRenderer"}]}]})");
        assets.Write("Prefabs/Dust.json", R"({"name": "Dust"})");
        assets.Write("Prefabs/Room.json", R"({"name": "Room"})");
        assets.Write("Prefabs/House.json", R"({"name": "House"})");
        assets.WriteEmptyCollections();
        managers = SceneObject::Create("Managers");
        pools = managers->AddComponent<PoolManager>();
        bm = managers->AddComponent<BattleManager>();
    }
    void TearDown() override {
        Engine::Get().Reset();
    }
    static void Frames(int n, float step = kFrame) {
        for (int i = 0; i < n; i++) Engine::Get().Frame(step);
    }
    // A map object from authored fields; it wakes (and starts generating) when instantiated.
    static MapGenerateManager* MakeMap(const Json& fields) {
        Json component = fields;
        component["type"] = "MapGenerateManager";
        Json node = {{"name", "Map"}, {"components", Json::array({component})}};
        SceneObject* o = Template::FromJson(node, "test map")->Instantiate();
        return o->GetComponent<MapGenerateManager>();
    }
    // Zones of one material each: {{"A", 3}, {"B", 2}} is 3 rows of A over 2 rows of B.
    static Json Zones(std::initializer_list<std::pair<const char*, int>> zones) {
        Json out = Json::array();
        for (auto& [code, rows] : zones)
            out.push_back({{"VollumFloor", rows}, {"MaterialsPool", {{{"WeightRandom", 1}, {"CodeName", code}}}}});
        return out;
    }
    static Json Prefabs() {
        return Json::array({{{"CodeName", "A"}, {"Prefabs", "template:BlockA"}},
                            {{"CodeName", "B"}, {"Prefabs", "template:BlockB"}}});
    }
    // A map of width x rows of A, spawned (blocks, rooms, houses) by running its frames.
    MapGenerateManager* SpawnedMap(int width, int rows, Json extra = Json::object()) {
        Json f = {{"Zones", Zones({{"A", rows}})}, {"materialPrefabs", Prefabs()}, {"SizeHorizontal", width},
                  {"PivotSpawn", {0, 0}}};
        f.update(extra);
        MapGenerateManager* map = MakeMap(f);
        Frames(5);
        return map;
    }
    static TemplateRef Named(const char* name) {
        TemplateRef t;
        t.name = name;
        return t;
    }
    static MaterialCustom* Body(MapGenerateManager* map, Vector2Int cell) {
        DataMaterial* d = map->GetNeighbor(cell);
        return d && d->module ? d->module->Body() : nullptr;
    }
    static float Lost(MapGenerateManager* map, Vector2Int cell) {
        MaterialCustom* m = Body(map, cell);
        return m ? m->MaxHp - m->CurrentHp : -1;
    }

    TempAssets assets;
    SceneObject* managers = nullptr;
    PoolManager* pools = nullptr;
    BattleManager* bm = nullptr;
};
