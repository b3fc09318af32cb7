#pragma once
// The digger's cutting head, a trigger: whenever it touches something new, everything within Range
// takes its bite: map cells and body parts the whole of it, other materials less with distance.
// Nothing is pushed.
#include "platform/base/math.h"
#include "platform/scene/object.h"

class TunneDame : public Component {
public:
    int layerCell = 0;  // layers of map cells
    float Range = 1;
    float Dmg = 1;
    Vector3 _currentPos;

    // The bite around the head's position.
    void Bite();

protected:
    void OnTriggerBegin(Collider* other) override;
};
