#pragma once
// The dropped bombs that differ from the plain one: the charge on a fuse, the drill, the air
// burst, the fire bomb and the meteorite.
#include "items/explosives/base_bomb_controller.h"

// A charge (grenade, dynamite, plastic explosive): placed where the player taps, it falls onto
// what is below and stays there; it goes off when its fuse has burnt down, never on contact. A
// sticky one holds fast to the first thing it touches. No fuse: it only lies there.
class BombDamePerTime : public BaseBombController {
public:
    float FuseSeconds = 0;
    bool StickOnContact = false;

    void OnInit(const std::vector<Vector3>& currentScreenPos) override;
    void SetStatusStartUp() override;

protected:
    void OnCollisionBegin(const Collision&) override;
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
