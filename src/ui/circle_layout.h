#pragma once
// Places the children evenly on a circle around the element, the first to its right, going
// anticlockwise.
#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

class CircleLayout : public Component {
public:
    float radius = 5;

    void SetPosition();
};
