#pragma once
// The beam itself, a trigger under the ship: whatever enters is caught (its body floats up) and
// falls again when it leaves or the beam goes.
#include "platform/scene/object.h"

class UFOAction;

class UFOLine : public Component {
public:
    Ref<::UFOAction> UFOAction;
    float gravityLift = -0.4f;  // gravity scale of a caught body: below zero it rises

protected:
    void OnTriggerBegin(Collider* other) override;
    void OnTriggerEnd(Collider* other) override;
    void OnDisable() override;
};
