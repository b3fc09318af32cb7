/*
 * Gives each test a freshly reset engine with the shipped assets, a pool manager and a floor, plus
 * helpers to spawn units and step time. SetUp must publish the collections before a spawn, because
 * Spawn looks the unit's template up in them and then goes through the pools. Frames and Seconds
 * advance the engine in fixed 0.02 s steps, so timings in the tests are exact frame counts.
 */
#pragma once
// Units from the shipped templates, standing on a flat static floor: the project's layers and
// collections, a pool manager, and spawns made as the registry makes them (through the pools,
// then InitAwake).
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/layers.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"
#include "pools/pool_manager.h"
#include "pools/resource_collections.h"
#include "units/arms.h"
#include "units/body_parts.h"
#include "units/unit.h"
#include "units/unit_hooks.h"

class UnitWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
        Engine::Get().Reset();
        Engine::Get().SetDeterministic(true, kFrame, 1);
        Physics::LoadCollisionMatrix(ProjectSettings::Load().raw);
        collections = ResourceCollections::Load();
        ResourceCollections::SetCurrent(&collections);
        pools = SceneObject::Create("Managers")->AddComponent<PoolManager>();
        SceneObject* floor = SceneObject::Create("Floor");
        floor->SetLayer(Layers::NameToLayer("Ground"));
        floor->transform()->SetPosition({0, -1.5f, 0});
        // The box is 1 high around y = -1.5, so its top is at -1, where the feet of a unit spawned
        // at -0.2 are. It reaches from x = -30 to 30.
        floor->AddComponent<BoxCollider>()->SetSize({60, 1});
    }
    void TearDown() override {
        // The current collections point at a member of this fixture, so the pointer is cleared
        // before that member is destroyed.
        ResourceCollections::SetCurrent(nullptr);
        Engine::Get().Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) Engine::Get().Frame(kFrame);
    }
    // Adding a half rounds to the nearest frame: 3.9 s gives 195 frames even if the division lands
    // slightly below.
    void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }
    // A unit standing on the floor (its feet are 0.8 below its root), set up as a player's spawn.
    Unit* Spawn(const std::string& code, Vector2 at = {0, -0.2f}) {
        auto d = GameObjectExtension::Manager().SpawnSpecial<Unit>(
            collections.GetResourceObj(code, TypeResourceObj::ITEM), {at.x, at.y, 0}, nullptr);
        EXPECT_TRUE(d.MainScript) << code;
        if (!d.MainScript) return nullptr;
        d.MainScript->InitAwake();
        return d.MainScript.Get();
    }
    static BodyParts* Part(Unit* u, const std::string& code) {
        for (BodyParts* bp : u->gameObject()->GetComponentsInChildren<BodyParts>(true))
            if (bp->Codename == code) return bp;
        ADD_FAILURE() << "no part " << code;
        return nullptr;
    }
    // True only when the unit's own lookup by ID returns this very part.
    static bool Listed(const Unit* u, const BodyParts* bp) { return u->GetBodyParts(bp->BodyPartsID()) == bp; }

    ResourceCollections collections;
    PoolManager* pools = nullptr;
};
