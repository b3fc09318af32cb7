#pragma once
// The chest: it shows the seconds it has left and goes back to its pool after RateTime seconds of
// real time, paused or slowed game or not.
#include <string>

#include "platform/scene/object.h"
#include "pools/pool_object.h"

class Text;

class ChestWheel : public Component, public IPoolObject {
public:
    Ref<Text> TextTime;  // the seconds left
    float RateTime = 35;
    float currentTime = 0;

    static constexpr float MaxRateTime = 3600;

    // The seconds left as shown: whole seconds, rounded.
    std::string ShownTime() const;

    void OnSpawn() override {}
    void OnDespawn() override { currentTime = 0; }
    void OnCreated() override {}

protected:
    void Awake() override;
    // The frame tick: the physics steps stop while the game's time scale is 0.
    void Update() override;
};
