#pragma once
// The beam itself, a trigger under the ship: whatever enters is caught (its body floats up) and
// falls again when it leaves or the beam goes. A unit is caught whole as soon as any part of it
// enters (a beam swept onto a unit from the side takes the unit, not just the hand it touched) and
// let go whole when the last of its parts in the beam has left.
#include <vector>

#include "platform/scene/object.h"

class Collider;
class UFOAction;
class Unit;

class UFOLine : public Component {
public:
    Ref<::UFOAction> UFOAction;
    float gravityLift = -0.4f;  // gravity scale of a caught body: below zero it rises

protected:
    void OnTriggerBegin(Collider* other) override;
    void OnTriggerEnd(Collider* other) override;
    void OnDisable() override;

private:
    void Catch(Collider* c);
    bool Inside(const Unit* u);
    std::vector<Ref<Collider>> unitPartsInside_;  // units' part colliders overlapping the beam now
};
