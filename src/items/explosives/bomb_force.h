#pragma once
// The guided missile: fired from its panel it thrusts along its nose for DurationExplosion
// seconds, the thrust growing by parameterScaleForce a second within [MinForce, MaxForce]; with
// auto-aim on it turns its nose toward the nearest living unit. Its end sets off StartExplosion
// (the blast), then EndExplosion, and it goes back to its pool.
#include "items/action_base.h"
#include "platform/scene/event_list.h"
#include "pools/pool_object.h"

class ParticleSystem;
class RigidBody;
class SpriteRenderer;

class BombForce : public ActionBase, public IPoolObject {
public:
    Ref<RigidBody> rig;  // own when empty
    Ref<Transform> Direction;
    float MaxForce = 10, MinForce = 0, parameterScaleForce = 1;
    float DurationExplosion = 3;
    float DurationDelayDestroy = 0;
    float currentDuration = 0, currentForce = 0;
    EventList<> StartExplosion, EndExplosion;
    bool active = false;
    Ref<ParticleSystem> particlePush;
    bool Start = true;
    bool beginEnd = true;
    Ref<SpriteRenderer> Visual;
    bool Arming = false;
    float offsetTarget = 0.5f;
    float rotateSpeed = 200;

    void OnActiveItem(Ref<ActivityItem> payload) override;
    void EnforceActive() override;
    virtual void StartPush();
    virtual void OnPush(float dt);
    // The end of the flight, once per life.
    void EndPush();
    // The turn rate (degrees a second) that brings a nose pointing `up` round toward `toTarget`.
    static float SteerRate(Vector2 up, Vector2 toTarget, float rotateSpeed);

    void OnSpawn() override;
    void OnDespawn() override { active = false; }
    void OnCreated() override {}

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
};

// Ends its missile's flight when the missile, flying, runs into something on impactLayerMask.
class ActiveBombWithImpact : public Component {
public:
    Ref<BombForce> bomb;  // own when empty
    int impactLayerMask = -1;

protected:
    void Awake() override;
    void OnCollisionBegin(const Collision& collision) override;
};
