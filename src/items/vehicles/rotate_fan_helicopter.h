#pragma once
// A helicopter's rotor: each call while the helicopter is on turns the fan about its upright axis,
// which the side view shows as the blades sweeping to and fro.
#include "platform/scene/object.h"

class RotateFanHelicopter : public Component {
public:
    Ref<Transform> Fan;  // own when empty
    float Speed = 1440;  // degrees a second

    static constexpr float MaxSpeed = 100000;

    void OnActive();

protected:
    void Awake() override;
};
