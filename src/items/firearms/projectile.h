#pragma once
// The hit components of projectile templates: `Projectile` hits on collision (after a delay) or
// in a radius on demand; `ProjectileTrigger` is a pooled trigger bullet whose penetration budget
// is spent on the materials it passes, whose push weakens at every hit and which may stick into
// the first unit it wounds; `ProjectileParticel` runs the same hit handling for every particle of
// a spray that splashes a collider, each particle a bullet of its own.
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/assets/template.h"
#include "platform/physics/particle_trigger.h"
#include "platform/scene/event_list.h"
#include "platform/time/routine.h"
#include "pools/pool_object.h"

class Collider;
class RigidBody;
class MaterialCustom;

class Projectile : public Component, public IPoolObject {
public:
    std::string CodeName;
    float Dmg = 0;
    float Delay = 0;
    int layer = 0;
    MeshMaterial materialCanBreak = MeshMaterial::NONE;
    int RangeBreak = 0;
    float range = 0;
    EventList<> OnActiveEvent;

    // Every living unit's part within `range` on `layer` takes the hit; then the projectile goes.
    void ForceActive();
    void OnSpawn() override { hit_ = false; }
    void OnDespawn() override {}
    void OnCreated() override {}

protected:
    void OnCollisionBegin(const Collision& c) override;

private:
    Routine Hit(Ref<SceneObject> touched, std::vector<Vector2> points);
    bool hit_ = false;  // one hit per life: later contacts wait for the next spawn
};

class ProjectileTrigger : public Component, public IPoolObject {
public:
    std::string CodeName;
    float Dmg = 0;
    int ImpactLayer = 0;
    int BlockLayer = 0;
    int UnitLayer = 3;
    MeshMaterial materialCanBreak = MeshMaterial::NONE;
    int RangeBreak = 0;
    float rangeForceActive = 0;  // authored, not used
    Ref<Collider> MyCollider;
    Ref<RigidBody> myRigidbody;
    Ref<MaterialCustom> MyMaterialCustom;
    float ForceImpac = 200;
    float ratiForceReduce = 15;
    float CurrentForceEliminate = 0;
    TemplateRef FxObject;
    std::string FXBlockCodeName = "Ground";
    EventList<> OnActiveEvent, OnFixedEvent, OnDestroyEvent;
    bool IsCanFixed = false;
    bool IsFixed = false;

    static constexpr float StuckSeconds = 15;
    static constexpr float FxSeconds = 1.2f;

    float RatiForceReduce() const { return ratiForceReduce / 100; }
    // The penetration budget left.
    float GetTotalBreakThrough() const;
    void Init(float value, float forceImpact, MeshMaterial meshMaterial, int rangeBreak);
    // The hit handling of a collider on the impact layers, touched where the bullet is.
    void OnActive(Collider* c) { OnActive(c, Vector2(transform()->position())); }
    void OnSpawn() override {}
    // Back to the pool: resistance spent, collider, body and push as authored.
    void OnDespawn() override;
    void OnCreated() override {}

protected:
    void Awake() override;
    void FixedUpdate() override { Sweep(); }
    void OnTriggerBegin(Collider* other) override;
    // The block and impact layer tests for a collider touched by the bullet at `at`.
    void Contact(Collider* other, Vector2 at);
    // The bullet goes no further: back to the pool.
    virtual void Stop();

private:
    void OnActive(Collider* c, Vector2 at);
    void SpawnImpact(const std::string& name, Vector2 at);
    // A fast bullet overlaps only what lies where each step leaves it: the path since the last
    // look is cast, and what it crossed is touched in order, each collider once a flight.
    void Sweep();
    void Touch(Collider* other, Vector2 at);
    float authoredForce_ = 200;
    bool gone_ = false;
    bool swept_ = false;  // `sweptTo_` holds where the last look left the bullet
    Vector2 sweptTo_;
    std::vector<Collider*> touched_;  // compared, never followed
    uint32_t flight_ = 0;             // counts the returns to the pool
};

// On a spray's particle system (with a ParticleTrigger beside it): every particle that splashes a
// collider turns red and is handled as a trigger bullet touching it; the budget and the push
// belong to the whole spray, and stopping ends only the particle that was stopped.
class ProjectileParticel : public ProjectileTrigger, public ParticleTriggerHandler {
public:
    void OnParticleTrigger(ParticleSystem& system, const std::vector<ParticleTriggerHit>& entered) override;

protected:
    void FixedUpdate() override {}
    void OnTriggerBegin(Collider*) override {}
    void Stop() override;

private:
    ParticleSystem* system_ = nullptr;
    int particle_ = -1;
};
