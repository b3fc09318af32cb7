#pragma once
// Particle trigger events: on a particle system's object, reports the particles that came inside
// trigger colliders (or, when asked, solid ones) since the last frame to the components of the object that implement
// ParticleTriggerHandler. Runs after the frame's Update, when the particles have moved.
// Particles count as points.
#include <vector>

#include "platform/physics/collider.h"

class ParticleSystem;

struct ParticleTriggerHit {
    int particle = 0;             // index into the system's particles()
    Collider* collider = nullptr; // the collider it entered
};

class ParticleTriggerHandler {
public:
    virtual ~ParticleTriggerHandler() = default;
    // Handlers may edit the entered particles (colour, lifetime) through system.particles().
    virtual void OnParticleTrigger(ParticleSystem& system, const std::vector<ParticleTriggerHit>& entered) = 0;
};

class ParticleTrigger : public Component {
public:
    // Colliders that count as triggers for these particles, trigger flag or not.
    std::vector<Ref<Collider>> colliders;
    // Trigger colliders on these layers count too.
    int layerMask = 0;
    // Solid colliders on those layers count as well (sprays that wound what they splash).
    bool solidColliders = false;

protected:
    // Particles that do something are never thinned to save drawing.
    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<ParticleTriggerHit> hits_;
};
