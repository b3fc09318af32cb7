#pragma once
// Despawns its instance a set time after each spawn (effects, debris).
#include "pools/pool_object.h"
#include "platform/scene/object.h"

class DestroySelfTimer : public Component, public IPoolObject {
public:
    float timer = 0;       // seconds of game time an instance stays out
    float remaining = 0;   // seconds left
    bool isEnable = false; // counting

    float Timer() const { return timer; }
    // Also restarts the count.
    void SetTimer(float t) {
        timer = t;
        remaining = t;
    }

    void OnSpawn() override;
    void OnDespawn() override;
    void OnCreated() override {}

protected:
    void Awake() override { remaining = timer; }
    void Start() override { isEnable = true; }
    void Update() override;
};
