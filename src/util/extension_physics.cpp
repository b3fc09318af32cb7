/*
 * Stateless helpers over bodies and collisions; the force and freeze calls skip a null body, and
 * the freeze toggle decides by IsFrozen.
 */
#include "util/extension_physics.h"

#include <algorithm>

namespace ExtensionPhysics {

void AddExplosionForce(RigidBody* rb, float explosionForce, Vector2 explosionPosition, float upwardsModifier,
                       ForceMode mode) {
    if (!rb) return;
    Vector2 d = rb->position() - explosionPosition;
    float r = d.Magnitude();
    Vector2 u = upwardsModifier == 0 ? d.Normalized() : Vector2(d.x, d.y + upwardsModifier).Normalized();
    // r leaves out the lift, so the lift turns the push without strengthening it: at distance 0.25
    // a force of 100 gives 25, from 1 on the full 100.
    float m = explosionForce * std::min(r, 1.0f);
    rb->AddForce(u.Normalized() * m, mode);
}

std::vector<Vector2> points(const std::vector<ContactPoint>& contactPoints) {
    std::vector<Vector2> out;
    out.reserve(contactPoints.size());
    for (const ContactPoint& c : contactPoints) out.push_back(c.point);
    return out;
}

float DmgWithF(float parameter, const Collision& rbCollision) { return rbCollision.relativeVelocity().Magnitude() * parameter; }

float TimeForSnV(Vector3 start, float vanToc, Vector3 end) { return Vector3::Distance(start, end) / vanToc; }

void ToggleFreezeAll(RigidBody* rb) {
    if (!rb) return;
    // A partly constrained body counts as not frozen: it gets every constraint, and the next
    // toggle clears them all.
    rb->SetConstraints(IsFrozen(rb) ? RigidBodyConstraints::None : RigidBodyConstraints::FreezeAll);
}

bool IsFrozen(const RigidBody* rb) { return rb && HasAll(rb->constraints(), RigidBodyConstraints::FreezeAll); }
}  // namespace ExtensionPhysics
