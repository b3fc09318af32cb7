#pragma once
// The dropped bombs that differ from the plain one: the dud that only falls, the drill, the air
// burst, the fire bomb and the meteorite.
#include "items/explosives/base_bomb_controller.h"

// Falls and stays where it lands.
class BombDamePerTime : public BaseBombController {
protected:
    void OnCollisionBegin(const Collision&) override {}
};

// Drills down: every block it passes takes a small blast, the last one the full blast; bedrock
// ("BlockDontDes") ends it quietly.
class BombUnImmediately : public BaseBombController {
public:
    void SetStatusStartUp() override;
    void Punch();
    void ExplodenFinish() override;

protected:
    void OnCollisionBegin(const Collision&) override {}
    void OnTriggerBegin(Collider* other) override;
};

// Bursts in the air below LimitedAltitude and rains its children; hitting the ground first blasts
// as usual and still lets them go.
class BombsExplodeInAir : public BaseBombController {
public:
    TemplateRef ChildBombs;
    int ChillBombsTotal = 0;
    float LimitedAltitude = 0;
    bool _canSpawnBombChild = false;
    float explosionRadius = 1;
    float explosionForce = 0;

    void SetStatusStartUp() override;
    void SetBombDespawn() override;
    virtual void SpawnChild();

protected:
    void Update() override;
};

// Its blast only sets the materials around it burning.
class GasolineBomb : public BaseBombController {
public:
    void Active(float Range) override;
};

// A burning rock from the sky: on impact a shock wave and a spray of debris.
class Meteorite : public BaseBombController {
public:
    TemplateRef Chuck;  // debris
    Ref<SceneObject> Visual;
    TemplateRef Explosion;  // shock wave
    int ChuckTotal = 5;
    float ChuckForce = 300;

    void SetStatusStartUp() override;
    void ExplodenFinish() override;
};
