#pragma once
// Keeps a body part upright: every physics step it turns the part's body toward its resting angle
// the short way round, except while the part is settled there (so a standing unit can sleep). Paused while the unit is dragged; the unit switches it off at death and a
// part that breaks off switches its own off.
#include "platform/scene/object.h"

class RigidBody;
class Joint;

class Balance : public Component {
public:
    float restingAngle = 0;            // degrees, world rotation the part is turned back to
    float force = 750;                 // turning rate while active
    float curForce = 0;                // turning rate in use: 0 while dragged
    Ref<RigidBody> rb;                 // the part's own body
    bool IsDisableInBreakJoint = false;  // switch off when a joint on this object breaks
    bool isDarg = false;               // dragged: no turning at all
    float vantocHoiPhuc = 5;           // authored, not used

    // On: turns at the full force; off: paused as while dragged.
    void SetForce(bool isAvt);

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnJointBreak(Joint*) override;
};
