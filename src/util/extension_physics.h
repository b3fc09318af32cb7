#pragma once
// Physics helpers: the explosion push, contact points, impact damage, freezing and travel time.
#include <vector>

#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"

namespace ExtensionPhysics {
// Pushes the body away from the point: the full force from one world unit on, less within it
// (force times the distance). upwardsModifier lifts the push's direction; a body sitting on the
// point with no lift has no direction to go and gets no push.
void AddExplosionForce(RigidBody* rb, float explosionForce, Vector2 explosionPosition, float upwardsModifier = 0,
                       ForceMode mode = ForceMode::Force);
// The contacts' world points, in contact order.
std::vector<Vector2> points(const std::vector<ContactPoint>& contactPoints);
// The speed of the impact times the parameter.
float DmgWithF(float parameter, const Collision& rbCollision);
// Freezes the body in place (every constraint on), or lets it go when it is held so.
void ToggleFreezeAll(RigidBody* rb);
// The body is held in place: position and rotation frozen.
bool IsFrozen(const RigidBody* rb);
// Seconds to go from start to end at the speed.
float TimeForSnV(Vector3 start, float vanToc, Vector3 end);
}  // namespace ExtensionPhysics
