#pragma once
// Clears its instance's trail when the instance is made and when it is taken back, so a projectile
// draws no line from where it was made or where it was last.
#include "pools/pool_object.h"
#include "platform/scene/object.h"

class TrailRenderer;

class TrailClearWithPool : public Component, public IPoolObject {
public:
    Ref<TrailRenderer> trail;  // authored, or the trail of its own object

    void OnSpawn() override {}
    void OnDespawn() override;
    void OnCreated() override;
};
