#pragma once
// The crawling mine: while active it creeps toward the nearest living unit within RangeLockAt,
// and once anything is within RangeActive of it, sets off OnActive and goes back to its pool.
// SpawnBomb: a shell piece or shard that vanishes when it touches a unit.
#include "platform/physics/physics.h"
#include "platform/scene/event_list.h"
#include "platform/scene/object.h"

class RigidBody;

class BombMove : public Component {
public:
    bool isActive = false;
    Ref<RigidBody> rigidbody2D;  // own when empty
    float RangeLockAt = 12, RangeActive = 0.6f, movementForce = 40;
    ContactFilter contactFilter;
    EventList<> OnActive;

    void SetActive() { isActive = !isActive; }

protected:
    void Awake() override;
    // Back from its pool it crawls as authored, whatever the player set in its last life.
    void OnEnable() override { isActive = activeAtSpawn_; }
    void FixedUpdate() override;

private:
    bool activeAtSpawn_ = false;
};

class SpawnBomb : public Component {
public:
    int layer = 0;  // what it vanishes on: body parts of units on these layers
    int vollum = 0;
    float force = 0;
    std::string CodeNameItem;

protected:
    void OnCollisionBegin(const Collision& collision) override;
};
