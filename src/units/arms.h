#pragma once
// Poses an arm: every frame it turns the arm's body toward the direction `difference` points,
// covering `speed` of the remaining angle. The direction is authored for a unit facing right and
// mirrored while it faces left, so the arms reach forward either way.
#include "platform/base/math.h"
#include "platform/scene/object.h"

class RigidBody;
class Joint;

class Arms : public Component {
public:
    float speed = 0.2f;                  // share of the remaining angle per frame, 0..1
    Vector3 difference;                  // the direction the arm points along; zero: leave it
    Ref<RigidBody> rb;                   // the arm's body; the part's own when empty at start
    bool IsDisableInBreakJoint = false;  // switch off when a joint on this object breaks
    int isLeftOrRight = 0;               // side marker, not used

    RigidBody* Rb() const { return rb.Get(); }
    void UpdateRotation();

protected:
    void Start() override;
    void Update() override;
    void OnJointBreak(Joint*) override;
};
