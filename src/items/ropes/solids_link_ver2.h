#pragma once
// The rod link: a rod between two clamps that grab the first solid things they touch. The first
// clamp to grab is HolderBegin, the second HolderEnd; once both hold, the rod locks at the angle it
// has then, a stiff bracket between the two things. A clamp lets go when what it holds breaks off
// (its ListeningEvent), is gone, or its grip joint breaks.
#include "items/ropes/rope_hold.h"
#include "pools/base_item_controller.h"
#include "pools/pool_object.h"

class Collider;
class DistanceJoint;
class FixedJoint;
class HolderLink;
class LineRenderer;
class ListeningEvent;
class RigidBody;
class SpriteRenderer;

class SolidsLinkVer2 : public BaseItemController, public IPoolObject {
public:
    Ref<RigidBody> HolderA, HolderB;    // the rod's two ends
    Ref<LineRenderer> LineVisual;       // own when empty
    Ref<HolderLink> HolderBegin, HolderEnd;  // the clamp that grabbed first and second
    Ref<DistanceJoint> SpringJoint;     // keeps the rod's length while it swings free
    Ref<FixedJoint> RodLock;            // made once both clamps hold: the rod keeps its angle
    Ref<ListeningEvent> ListeningEventBegin, ListeningEventEnd;  // of what the clamps grabbed

    // A clamp touched something it can hold.
    void Connect(HolderLink* clamp, Collider* touched);

    // Back from its pool: the clamps where the template has them, at rest.
    void OnSpawn() override;
    void OnDespawn() override;
    void OnCreated() override {}

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Pose {
        Vector3 position, angles;
    };
    Pose authoredA_, authoredB_;
};

class HolderLink : public Component {
public:
    Ref<SolidsLinkVer2> solidsLinkVer2;   // the rod (the nearest above when empty)
    Ref<Collider> colDetect;              // the grabbing trigger
    Ref<FixedJoint> AnchorFixedJoint2d;   // holds the grabbed thing while connected
    Ref<SpriteRenderer> Visual;           // the open clamp
    bool IsConnet = false;

    // Holds the thing, keeping it where it is against the clamp; the ListeningEvent it subscribed.
    ListeningEvent* Grab(const RopeHold& hold);
    // Lets go of what it holds; the clamp stays open.
    void LetGo();
    // Open and ready to grab again (the rod back in its pool).
    void Reopen();
    RigidBody* Held() const { return held_.body(); }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerBegin(Collider* other) override;
    void OnJointBreak(Joint* joint) override;

private:
    RopeHold held_;
    Ref<ListeningEvent> listening_;
    int onDestroy_ = 0, onBreak_ = 0;
};
