#pragma once
// A material object of the battle scene: inert data, found by the registry through its scene
// object's identity. Its pool calls do nothing.
#include "battle/pool_object.h"
#include "platform/scene/object.h"

class MaterialController : public Component, public IPoolObject {
public:
    void OnSpawn() override {}
    void OnDespawn() override {}
    void OnCreated() override {}
};
