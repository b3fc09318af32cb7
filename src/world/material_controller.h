#pragma once
// A material object of the battle scene: inert data, found by the registry through its scene
// object's identity. Nothing it is told (damage, effects, pool calls) changes it.
#include "pools/pool_object.h"
#include "core/game_enums.h"
#include "platform/scene/object.h"

class Collider;
class RigidBody;

class MaterialController : public Component, public IPoolObject {
public:
    float MaxHP = 0;
    float currentHp = 0;
    bool isDeath = false;
    float ParameterPhysic = 0.1f;
    float ParameterPhysicGround = 1;
    Ref<RigidBody> rgBody;
    Ref<Collider> col;
    Ref<SceneObject> virual;  // the visual
    Ref<SceneObject> chucks;  // broken chunks
    MeshMaterial material = MeshMaterial::NONE;
    int DefaultLayer = 0;     // layer masks
    int GroundLayer = 0;

    void OnSpawn() override {}
    void OnDespawn() override {}
    void OnCreated() override {}
};
