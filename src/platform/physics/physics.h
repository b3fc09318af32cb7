#pragma once
// The physics world as the game sees it: gravity and solver settings, which layers collide,
// ignored collider pairs, and queries of the colliders in the world.
//
// Degrees and world units outside; the simulation steps at the engine's fixed step (Time) and runs
// contact and joint-break hooks after each step, in a deterministic order.
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/math.h"

class Collider;
class RigidBody;
class Transform;

// A query's hit: where a ray or a swept circle first touched a collider.
struct RaycastHit {
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;  // the collider's body, null for a static collider
    Vector2 point;                   // on the collider's surface (the start for one already touched)
    Vector2 normal;                  // surface normal there, facing the caster
    Vector2 centroid;                // centre of the swept circle at the hit (the point for a ray)
    float distance = 0;
    float fraction = 0;              // distance / the cast's length
    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

// Which colliders a query may return.
struct ContactFilter {
    bool useTriggers = true;
    bool useLayerMask = false;
    int layerMask = -1;
};

namespace Physics {
inline constexpr int AllLayers = -1;
inline constexpr int IgnoreRaycastLayer = 1 << 2;
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
// Casts without a length reach this far.
inline constexpr float Unbounded = std::numeric_limits<float>::infinity();
inline constexpr float MaxCastDistance = 1000.0f;

Vector2 gravity();
void SetGravity(Vector2 g);
int velocityIterations();
int positionIterations();
void SetIterations(int velocity, int position);
// Whether queries return trigger colliders (default true).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);

// The layer collision matrix, symmetric; every pair collides until told otherwise.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
// Mask of the layers that collide with `layer`.
int GetLayerCollisionMask(int layer);
// Reads "collisionMatrix" of the project settings: {"LayerA": ["LayerB", ...], ...} lists layer
// names that do not collide (either way round). Unknown names are errors: a typo here would
// silently let things pass through each other. Resets the matrix first.
void LoadCollisionMatrix(const nlohmann::ordered_json& settings);

// Ignored collider pairs; forgotten when either collider is destroyed.
void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
bool GetIgnoreCollision(const Collider* a, const Collider* b);

// Whether static colliders that ask for it (Collider::mergeStatic) share merged chunk bodies
// (default on); colliders entering the world afterwards follow a change.
bool mergeStatics();
void SetMergeStatics(bool on);
// Contacts the simulation holds that touch now, all and those with a static body; and the merged
// pieces of static chunks.
struct ContactCounts {
    int touching = 0, withStatic = 0;
};
ContactCounts CountContacts();
int MergedPieceCount();

// Runs one step as the engine's fixed step does: objects moved since the last step teleport their
// bodies, the world steps, moved bodies write their poses back, joints over their limits break,
// then contact and joint-break hooks run.
void Simulate(float dt);
// Gravity, iterations, the layer matrix and trigger queries back to their defaults; an empty world
// also starts afresh, so a scene built after a reset runs exactly as the first time (tests).
void ResetSettings();

// Every collider overlapping the circle, in creation order.
std::vector<Collider*> OverlapCircleAll(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
// The first of them, or null.
Collider* OverlapCircle(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
// Every collider whose shape holds the point, the one drawn on top first: by the draw order of the
// nearest renderer on its object or above it (colliders drawn by nothing last), the later made
// on top among equals. What a finger pressing there touches.
std::vector<Collider*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
// The topmost of them, or null.
Collider* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
// Fills `results` (cleared first) with the colliders the filter lets through; returns the count.
int OverlapCircle(Vector2 point, float radius, const ContactFilter& filter, std::vector<Collider*>& results);

// Rays and circle casts: a collider already touching the start is hit at distance 0. The "All"
// forms return one hit per collider, nearest first (ties in creation order).
RaycastHit Raycast(Vector2 origin, Vector2 direction, float distance = Unbounded,
                   int layerMask = DefaultRaycastLayers);
std::vector<RaycastHit> RaycastAll(Vector2 origin, Vector2 direction, float distance = Unbounded,
                                   int layerMask = DefaultRaycastLayers);
RaycastHit CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Unbounded,
                      int layerMask = DefaultRaycastLayers);
std::vector<RaycastHit> CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance = Unbounded,
                                      int layerMask = DefaultRaycastLayers);
}  // namespace Physics
