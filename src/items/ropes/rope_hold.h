#pragma once
// What one end of a rope, clamp or bridge holds: the solid thing found under a point and the point
// on it. A thing with a body is held by its body; the static ground is held where it was touched.
#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/object.h"

class Collider;
class Joint;
class RigidBody;

struct RopeHold {
    Ref<Collider> collider;
    Vector2 point;        // world point on the collider
    uint32_t epoch = 0;   // the collider's activation when it was taken hold of

    explicit operator bool() const { return bool(collider); }
    // The body that moves with the held thing; null for the static ground.
    RigidBody* body() const;
    // Still there to hold: the collider in the world and its body switched on, and not switched off
    // since (a thing back from its pool in between is another thing).
    bool Holds() const;

    // The solid thing under `point` within `radius` (something with a body before the ground; the
    // nearest among each), skipping triggers, rope nodes and anything under `ignore`.
    static RopeHold Find(Vector2 point, float radius, const SceneObject* ignore = nullptr);
    // Holds the given collider at the point on it nearest to `point`.
    static RopeHold At(Collider* collider, Vector2 point);
};

namespace Ropes {
// Takes joints out of the world at once and destroys them at the end of the frame: whatever they
// held is free from this step on, before any body they tied is removed.
void RemoveJoint(Joint* joint);
void RemoveJoints(std::vector<Ref<Joint>>& joints);
}  // namespace Ropes
