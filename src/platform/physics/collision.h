#pragma once
// What a contact hook hears: the two colliders and bodies, the world contact points and how fast
// the two were moving against each other. Seen from the object that hears it: `collider` is its
// own, `otherCollider` the one it touched.
//
// The points and the velocity are worked out when first read, so hooks that do not look at them
// cost little; a copy reads them first, so a kept copy stays whole. The pointers are good for the
// call (keep Refs beyond it).
#include <vector>

#include "platform/base/math.h"

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vector2 point;          // world position
    Vector2 normal;         // unit, from the other collider toward this one
    float separation = 0;   // negative while overlapping
    float normalImpulse = 0;
    float tangentImpulse = 0;
};

struct Collision {
    Collider* collider = nullptr;        // the hearing object's collider
    Collider* otherCollider = nullptr;   // what it touched
    RigidBody* rigidbody = nullptr;      // body of `collider`, null for a static collider
    RigidBody* otherRigidbody = nullptr;

    Collision() = default;
    // A collision with its details given, as game code builds for hits it works out itself.
    Collision(Vector2 relativeVelocity, std::vector<ContactPoint> contacts)
        : relativeVelocity_(relativeVelocity), contacts_(std::move(contacts)) {}
    Collision(const Collision& o);
    Collision& operator=(const Collision& o);

    // Velocity of the other side minus this side at the first contact point. On a begin it is the
    // speed of approach before the solver stopped it; afterwards the current one.
    Vector2 relativeVelocity() const;
    // Empty on an end.
    const std::vector<ContactPoint>& contacts() const;
    int contactCount() const { return int(contacts().size()); }
    SceneObject* otherObject() const;
    Transform* otherTransform() const;

private:
    friend class ContactTracker;
    void Read() const;
    // While the hook runs: the contact pair it is read from (null once read).
    mutable const void* pair_ = nullptr;
    bool seenByA_ = true;
    int phase_ = 0;
    mutable bool haveVelocity_ = false;
    mutable Vector2 relativeVelocity_;
    mutable std::vector<ContactPoint> contacts_;
};
