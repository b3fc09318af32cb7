#pragma once
// The world's gravity, set when the component is created.
#include "platform/base/math.h"
#include "platform/scene/object.h"

class EnvironmentManager : public Component {
public:
    Vector2 Gravity{0, -9.81f};

protected:
    void Awake() override;
};
