#pragma once
// Bombs and effects from the shipped templates over the flat floor of the fight world: dropped
// and armed by hand, with still crates of material to read a blast's damage from and the count
// of a template's instances in play.
#include <string>
#include <vector>

#include "fight_world.h"
#include "items/explosives/base_bomb_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "pools/game_object_extension.h"
#include "pools/pool.h"
#include "pools/pool_manager.h"
#include "world/material_custom.h"

class BombTest : public FightWorld {
protected:
    // A bomb of the explosives folder at a point, armed as a drop arms it.
    template <typename T> T* Drop(const char* code, Vector2 at) {
        T* bomb = Place<T>(code, at);
        if (bomb) bomb->SetStatusStartUp();
        return bomb;
    }
    // A still crate of material with plenty of hit points.
    static MaterialCustom* Crate(Vector2 at, const char* tag = nullptr, bool dynamic = false) {
        SceneObject* o = SceneObject::Create("Crate");
        o->transform()->SetPosition({at.x, at.y, 0});
        if (tag) o->SetTag(tag);
        o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
        if (dynamic) o->AddComponent<RigidBody>()->SetGravityScale(0);
        auto* m = o->AddComponent<MaterialCustom>();
        m->MaxHp = 5000;
        m->Onspawn();
        return m;
    }
    static float Lost(const MaterialCustom* m) { return m->MaxHp - m->CurrentHp; }
    static Pool* PoolOf(const char* code) {
        return GameObjectExtension::Manager().FindPool(Template::Load(std::string("Explosives/") + code).get());
    }
    // The template's instances in play, in spawn order.
    static std::vector<SceneObject*> Active(const char* code) {
        std::vector<SceneObject*> out;
        if (Pool* p = PoolOf(code))
            for (const Ref<SceneObject>& o : p->activeInstances)
                if (o) out.push_back(o.Get());
        return out;
    }
    static size_t Live(const char* code) { return Active(code).size(); }
    // A template of the explosives folder spawned at a point, not yet set off or armed.
    template <typename T> T* Place(const char* code, Vector2 at) {
        SceneObject* o = GameObjectExtension::Spawn(Template::Load(std::string("Explosives/") + code), {at.x, at.y, 0});
        T* c = o->GetComponent<T>();
        EXPECT_TRUE(c) << code;
        return c;
    }
};
