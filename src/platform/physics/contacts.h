#pragma once
// Contact bookkeeping between colliders: the simulation reports fixture contacts while it steps;
// they are gathered per collider pair and delivered as begin/stay/end hooks after the step, in the
// order the pairs first touched (pairs that first touched in the same step in the order of their
// colliders' creation).
#include <box2d/box2d.h>

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/physics/collision.h"
#include "platform/scene/object.h"

class Collider;
class RigidBody;

class ContactTracker final : public b2ContactListener {
public:
    void BeginContact(b2Contact* c) override;
    void EndContact(b2Contact* c) override;
    // After the step's solve: a touching contact whose bodies do not sweep resting contacts is left
    // out of the swept pass (the next step's update takes it back in).
    void PostSolve(b2Contact* c, const b2ContactImpulse* impulse) override;
    // An overlap the simulation does not report (a trigger between two non-dynamic bodies),
    // found this step.
    void Overlapping(Collider* a, Collider* b);
    // A collider is going away: its pairs hear nothing more.
    void Forget(const Collider* c);
    // Sends this step's hooks. Handlers may create, destroy, enable or disable anything; a pair
    // whose collider is gone (or about to be) hears nothing more.
    void Dispatch();
    // Fixture contacts touching now, counted as the simulation starts and ends them.
    int touchingCount() const { return touching_; }

private:
    struct Pair {
        Collider* a = nullptr;  // the older collider (lower instance id)
        Collider* b = nullptr;
        bool gone = false;  // a collider of the pair was destroyed
        std::vector<b2Contact*> touching;
        Vector2 impactVelocity;  // b relative to a when they first touched
        uint64_t key = 0;
        bool trigger = false;
        bool wasTouching = false;
        bool overlapSeen = false;  // reported by Overlapping this step
    };
    enum class Phase { Begin, Stay, End };
    Pair* Find(Collider* x, Collider* y, bool create);
    static bool Alive(const Pair& p);
    static bool IsPhysicsPart(const Component* k);
    // Works out what a hook's collision holds, from the pair it was heard on.
    friend struct Collision;
    static void Read(const Collision& c);
    void Send(Pair& p, Phase phase);
    // Each calls the hook on the hearers and returns whether the pair is still alive.
    bool Hear(Pair& p, Phase phase, Component* k, Collider* other);
    bool HearOwn(Pair& p, Phase phase, Collider* self, Collider* other);
    bool HearLive(Pair& p, Phase phase, SceneObject* o, size_t from, Collider* other);
    // Pairs live side by side in one pool (the dispatch walks them every step) and are reused.
    std::deque<Pair> pool_;
    std::vector<Pair*> spare_;
    std::unordered_map<uint64_t, Pair*> byKey_;
    std::unordered_map<const Collider*, std::vector<Pair*>> byCollider_;
    std::vector<Pair*> order_;
    size_t settled_ = 0;  // pairs before this index touched before the current step
    const Pair* current_ = nullptr;  // whose hooks are running
    Collision seen_;
    int touching_ = 0;
};
