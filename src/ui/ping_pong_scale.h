#pragma once
// A pulse: from its first frame the element grows from min to max and back, a hundred times.
#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

class PingPongScale : public Component {
public:
    static constexpr int Loops = 100;

    float max = 1.1f;
    float min = 1;
    float duration = 1;

protected:
    void Start() override;
};
