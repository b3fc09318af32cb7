#pragma once
// A hand that holds things: a fixed joint from the held object to the hand, the hand's own
// collider off while it holds so it does not push what it holds away.
#include "platform/scene/object.h"

class RigidBody;
class FixedJoint;
class CircleCollider;

class Grabbing : public Component {
public:
    Ref<RigidBody> hand;                // the hand's body; its own object's when empty
    int isLeftOrRight = 0;              // side marker, not used
    Ref<SceneObject> currentlyHolding;  // what the hand holds, or none
    Ref<FixedJoint> joint;              // not assigned by holding
    Ref<CircleCollider> collider2D;     // the hand's own when empty

    // Holds go (when it has a body) with a fixed joint from its origin to the hand's circle.
    void HoldingItem(SceneObject* go);
    // Lets go: the joints to the hand leave, and the hand's collider comes back.
    void UpdateGrab();

protected:
    void Awake() override;
};
