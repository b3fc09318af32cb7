#pragma once
// A vehicle seat: the first living unit that touches its trigger and can sit is fastened to the
// seat body, and the vehicle's listed colliders stop touching it. A unit that cannot sit is passed
// over, and the seat is free again once its unit dies or leaves the battle (or the vehicle goes
// back to its pool), so nothing blocks it for good. A vehicle that goes lets its unit go.
#include <vector>

#include "platform/scene/object.h"
#include "pools/pool_object.h"

class Collider;
class FixedJoint;
class RigidBody;
class Unit;

class SeatDrive : public Component, public IPoolObject {
public:
    Ref<Unit> unit;                              // the seated unit
    int isImpact = 0;                            // layers whose touch may seat a unit
    Ref<RigidBody> rigidbody2D;                  // the seat
    Ref<Collider> triggerCol;                    // the seat trigger
    std::vector<Ref<Collider>> IgnoreColliders;  // vehicle colliders that let the seated unit be

    // Seats the unit if the seat is free and the unit is alive and can sit; false otherwise.
    bool TakeSeat(Unit* candidate);
    // Lets the seated unit go and opens the seat again.
    void FreeSeat();
    Unit* Seated() const { return unit.Get(); }

    void OnSpawn() override {}
    void OnDespawn() override { FreeSeat(); }
    void OnCreated() override {}

protected:
    void Update() override;
    void OnDestroy() override { FreeSeat(); }
    void OnTriggerBegin(Collider* other) override;

private:
    void SetIgnored(Unit* u, bool ignore);
    Ref<FixedJoint> joint_;
    bool occupied_ = false;  // a unit was seated (its handle empties when it is destroyed)
};
