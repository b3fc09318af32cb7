#pragma once
// The bolt a beam ship drops: it sinks straight down, shoves down hard whatever body it passes and
// bursts on the ground.
#include "platform/assets/template.h"
#include "platform/scene/object.h"

class Collider;

class UFOPushDown : public Component {
public:
    Ref<Collider> main;
    float forcePush = 500;
    float speedBullet = 10;
    int IsGround = 0;  // layers it bursts on
    TemplateRef FXExplosion;

    static constexpr float FxSeconds = 2;
    // A bolt that finds no ground (dropped off the map's side) goes after this long.
    static constexpr float MaxSeconds = 8;

protected:
    void OnEnable() override { age_ = 0; }
    void Update() override;
    void OnTriggerBegin(Collider* other) override;

private:
    float age_ = 0;
};
