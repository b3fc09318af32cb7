#pragma once
// A fan: while running it blows every loose body in the strip ahead of it (Range long, Width wide,
// toward Direction) away from it, hardest at its mouth and fading to nothing at Range. Its blades
// turn at BladeSpeed, which its animations spin up and down with the switch.
#include "items/machines/machine_controller.h"

class RigidBody;

class Fan : public MachineBase {
public:
    Ref<Transform> Direction;  // the wind blows from the fan toward it
    Ref<Transform> Blades;     // turned at BladeSpeed
    float BladeSpeed = 0;      // degrees a second
    float Range = 4;
    float Width = 1.2f;
    float Force = 30;          // push a second at the mouth

    void OnActive() override;
    // The push a body centred at `at` feels this frame; zero outside the strip.
    Vector2 PushAt(Vector2 at, float dt) const;

protected:
    void Awake() override;
    void Update() override;

private:
    Vector2 Mouth() const;
    Vector2 Axis() const;
};
