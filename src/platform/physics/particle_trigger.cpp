/*
 * Finds the particles that crossed into a collider during the last frame and tells the object's
 * handlers. Each particle is tested as a point at its present place and at the place its velocity
 * says it came from; a collider that holds the first but not the second is a hit. Hits are
 * gathered over the whole system before any handler runs, since handlers may edit particles or
 * destroy objects.
 */
#include "platform/physics/particle_trigger.h"

#include <algorithm>

#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/time/time.h"

REFLECT(ParticleTrigger, Component, FIELD(colliders), FIELD(layerMask), FIELD(solidColliders))

void ParticleTrigger::Awake() {
    if (ParticleSystem* ps = GetComponent<ParticleSystem>()) ps->thinUnderLoad = false;
}

void ParticleTrigger::LateUpdate() {
    ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (!ps || !ps->isActiveAndEnabled() || ps->particleCount() == 0) return;
    // The particles moved by their velocity over this frame's step; where they were before it
    // tells an entry from a stay.
    float dt = Time::deltaTime;
    hits_.clear();
    std::vector<Particle>& parts = ps->particles();
    for (size_t i = 0; i < parts.size(); i++) {
        Vector2 now = ps->WorldPosition(parts[i]);
        Particle before = parts[i];
        // At velocity 2 and dt 0.02, a particle now at x = 1 was at x = 0.96.
        before.position -= before.velocity * dt;
        Vector2 was = ps->WorldPosition(before);
        auto enters = [&](Collider* c) { return c->OverlapPoint(now) && !c->OverlapPoint(was); };
        for (const Ref<Collider>& c : colliders)
            if (c && enters(c.Get())) hits_.push_back({int(i), c.Get()});
        if (layerMask == 0) continue;
        for (Collider* c : Physics::OverlapCircleAll(now, 0, layerMask)) {
            // Listed colliders were tested above; skipping them here keeps one entry from being
            // reported twice.
            bool listed = std::any_of(colliders.begin(), colliders.end(), [c](const Ref<Collider>& r) { return r.Get() == c; });
            if ((solidColliders || c->isTrigger()) && !listed && enters(c)) hits_.push_back({int(i), c});
        }
    }
    if (hits_.empty()) return;
    Ref<ParticleSystem> system(ps);
    Ref<ParticleTrigger> self(this);
    const auto& comps = gameObject()->components();
    for (size_t i = 0, n = comps.size(); i < n && i < comps.size(); i++) {
        auto* h = dynamic_cast<ParticleTriggerHandler*>(comps[i].get());
        if (h && comps[i]->isActiveAndEnabled()) h->OnParticleTrigger(*ps, hits_);
        // A handler may have destroyed either one, and the next turn uses both.
        if (!self || !system) return;
    }
}
