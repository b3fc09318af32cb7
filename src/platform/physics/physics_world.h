#pragma once
// The simulation behind the physics components: one Box2D world, stepped at the engine's fixed
// step. Internal to the physics layer; the game uses Physics (physics.h) and the components.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/math.h"
#include "platform/physics/contacts.h"
#include "platform/physics/static_chunks.h"
#include "platform/time/loop.h"

class Collider;
class Joint;
class RigidBody;

// The loops of a step walk objects spread over the heap: they ask for the memory of the objects a
// few turns ahead (a hint; where an object keeps what they read is a guess).
inline void Prefetch(const void* p) { __builtin_prefetch(p); }
// The pose and state an object's checks and write-backs read: its transform and what follows it.
inline void PrefetchObject(const SceneObject* o) {
    const char* t = reinterpret_cast<const char*>(o->transform());
    for (size_t at = sizeof(Object); at < sizeof(Transform); at += 64) Prefetch(t + at);
    Prefetch(t + sizeof(Transform) - 8);
    Prefetch(t + sizeof(Transform) + 24);
}

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
// The frame of a body placed where an object is: its world position and 2D angle, no scale.
Affine2 BodyFrame(const Transform* t);
// Whether two maps agree to within rounding.
bool SameMap(const Affine2& a, const Affine2& b);

// One key for a collider pair, whichever way round.
inline uint64_t PairKey(const Object* a, const Object* b) {
    uint64_t x = uint32_t(a->GetInstanceID()), y = uint32_t(b->GetInstanceID());
    return x < y ? (x << 32) | y : (y << 32) | x;
}
// A collider's own fixtures carry its layer, so the contact filter turns most pairs down without
// reading the colliders (merged pieces keep Box2D's default and are looked up).
constexpr int16 kLayerInFilter = 1;
inline b2Filter LayerFilter(int layer) {
    b2Filter f;
    f.categoryBits = uint16(layer & 31);
    f.groupIndex = kLayerInFilter;
    return f;
}
// The collider a fixture is a shape of; null for a merged piece of a chunk (static_chunks.h).
inline Collider* ColliderOf(const b2Fixture* f) {
    uintptr_t v = const_cast<b2Fixture*>(f)->GetUserData().pointer;
    return v & 1 ? nullptr : reinterpret_cast<Collider*>(v);
}

class PhysicsWorld final : public EngineSystem, public b2ContactFilter, public b2DestructionListener {
public:
    static PhysicsWorld& Get();
    b2World& world() { return *world_; }
    // Holds the own shapes of merged colliders for queries; never steps. Its bodies stay switched
    // off, so Box2D keeps no list of their moves to pair (which would cost more than a block's
    // whole trip through a pool): queries find the shapes through the query tree instead.
    b2World& lookup() { return *lookup_; }
    // The query tree: one entry per shape of a merged collider, found as a fixture.
    int AddLookupShape(b2Fixture* f);
    void MoveLookupShape(int entry, b2Fixture* f);
    void RemoveLookupShape(int entry);
    void QueryLookup(b2QueryCallback* cb, const b2AABB& box) const;
    void RayCastLookup(b2RayCastCallback* cb, b2Vec2 from, b2Vec2 to) const;
    StaticChunks& chunks() { return chunks_; }
    // Whether colliders that ask to be merged are (colliders entering later follow a change).
    bool mergeStatics = true;
    // The collider a contact is heard on, on the side of fixture f.
    Collider* SideOf(b2Contact* c, const b2Fixture* f);
    // A static body at the origin that joints hold to when they have no connected body.
    b2Body* anchorBody() { return anchor_; }

    void OnFixedStep(float dt) override { Step(dt); }
    void Step(float dt);
    // Bodies and touching contacts into the frame profile (frame_profile.h).
    void CountForProfile() const;
    float lastStep() const { return lastStep_; }

    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    void ResetSettings();

    // Box2D forgets a shape that leaves by scanning every shape that entered or moved in its world
    // since that world last looked for new contacts. Entries are counted; before a shape leaves, a
    // long list is handed over as a step would hand it over, so many spawns and despawns between
    // two steps stay linear. (The query world keeps no such list: calls for it do nothing.)
    void NoteEntered(const b2World* w, int shapes = 1);
    void BeforeLeaving(b2World* w);
    // Wakes the sleeping bodies whose shapes reach into these new fixtures' bounds.
    void WakeBodiesUnder(const std::vector<b2Fixture*>& fixtures);

    bool LayersCollide(int a, int b) const { return (layerMasks_[size_t(a & 31)] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    int LayerMask(int layer) const { return int(layerMasks_[size_t(layer & 31)]); }
    bool IsIgnored(const Collider* a, const Collider* b) const;
    void SetIgnored(Collider* a, Collider* b, bool ignore);
    void ForgetIgnored(Collider* c);
    // Re-evaluates which contacts of every collider may exist (after the layer matrix changed).
    void RefilterAll();
    // Whether a query with these settings returns the collider.
    bool QueryAccepts(const Collider* c, int layerMask, bool triggers) const;

    // Bookkeeping of what is in the world.
    void AddBody(RigidBody* rb);
    void RemoveBody(RigidBody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void RemoveWatch(Collider* c);
    // Joints waiting for their bodies, and joints in the world that can break.
    void SetPending(Joint* j, bool pending);
    void SetBreakable(Joint* j, bool breakable);
    // A watched collider's object state as it last saw it, for the quick check each step.
    void Seen(const Collider* c);
    ContactTracker& contacts() { return contacts_; }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* j) override;
    void SayGoodbye(b2Fixture* f) override;

private:
    PhysicsWorld();
    void MakeWorld();
    void SyncFromObjects(float dt);
    void WriteBack();
    void FindUnreportedOverlaps();
    void CheckJointBreaks(float dt);
    void DispatchJointBreaks();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<b2World> lookup_;
    std::unique_ptr<b2DynamicTree> lookupTree_;
    int entered_ = 0;  // shapes entered or moved in world_ since the last hand-over
    StaticChunks chunks_;
    b2Body* anchor_ = nullptr;
    float lastStep_ = 0.02f;
    ContactTracker contacts_;
    std::array<uint32_t, 32> layerMasks_;
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    // Colliders checked each step, with what they last saw of their object (read side by side).
    struct Watch {
        Collider* collider;
        const SceneObject* object;
        uint64_t pose;
        uint32_t state;
    };
    std::vector<Watch> watched_;
    std::vector<Joint*> pending_;
    struct Breakable {
        b2Joint* joint;
        float force, torque;
        Joint* owner;
    };
    std::vector<Breakable> breakable_;
    std::vector<RigidBody*> nested_;   // moved this step with a body above them
    std::vector<RigidBody*> carriers_; // moved this step with colliders on child objects
    std::vector<Ref<Joint>> brokenThisStep_;
};
