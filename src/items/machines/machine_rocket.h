#pragma once
// A rocket: while running its thrust grows from MinForce by `parameter` a second up to MaxForce,
// pushing its body toward Direction; switched off it drops back to MinForce and the body glides
// to a stop over StopSeconds.
#include "items/machines/machine_controller.h"

class RigidBody;

class Rocket : public MachineBase {
public:
    Ref<RigidBody> rig;          // own when empty
    Ref<Transform> Direction;    // the thrust points from the rocket toward it
    float MaxForce = 10, MinForce = 0, parameter = 5;
    Ref<SceneObject> ActiveFX;   // the flame
    float currentForce = 0;

    static constexpr float StopSeconds = 0.8f;

    void OnActive() override;
    void EndActive() override;
    void StartActive() override;
    // The thrust after `dt` more seconds of running.
    float GrownForce(float dt) const;

protected:
    void Awake() override;
};
