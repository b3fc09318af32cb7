#pragma once
// The cluster bomb: a shell dropped like any bomb that splits open SplitHeight above the ground
// (or on whatever it hits first). Its two shell halves are thrown apart and vollum bomblets rain
// from a square 2 × range wide around it, each falling at its own pace.
#include <vector>

#include "items/explosives/base_bomb_controller.h"

class ClusterBomb : public BaseBombController {
public:
    Ref<SceneObject> PhanTach;  // the burst shown as it splits
    Ref<SceneObject> Visual;    // the closed shell
    TemplateRef Shell;          // one shell half, thrown off twice
    std::vector<Ref<Collider>> m_Rigidbodies;  // the shell halves of the last split
    float powerForce = 0;
    TemplateRef Projectile;  // a bomblet
    int vollum = 0;
    float range = 1;
    float SplitHeight = 6;

    // Lift given to the halves' push, and how long the burst stays before the shell is gone.
    static constexpr float ShellLift = 2;
    static constexpr float BurstSeconds = 0.3f;
    static constexpr float ShellSeconds = 3;
    static constexpr float MinGravity = 0.2f, MaxGravity = 1.2f;

    void SetStatusStartUp() override;
    // Splits now (once per drop).
    void Spawn();

protected:
    void Update() override;
    void OnCollisionBegin(const Collision&) override;

private:
    void ThrowShell(Vector3 at);
};
