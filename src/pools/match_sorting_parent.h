#pragma once
// Draws its sprite just above the masked picture it sits on (the nearest sprite-mask range fixer
// on its object or a parent), every time its instance is spawned.
#include "pools/pool_object.h"
#include "platform/scene/object.h"

class SpriteRenderer;

class MatchSortingParent : public Component, public IPoolObject {
public:
    Ref<SpriteRenderer> sprite;
    bool isAwake = false;  // also when the component starts

    void OnSpawn() override { Match(); }
    void OnDespawn() override {}
    void OnCreated() override {}

protected:
    void Start() override;

private:
    void Match();
};
