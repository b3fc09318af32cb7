#pragma once
// Places the children evenly on a circle around the element, the first to its right, going
// anticlockwise; interface children by their anchored positions, others in the world.
#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

class CircleLayout : public Component {
public:
    float radius = 5;

    void SetPosition();

protected:
    // Authored children take their places as the template is made.
    void Start() override { SetPosition(); }
};
