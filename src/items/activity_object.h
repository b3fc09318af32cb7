#pragma once
// What the material panel operates on: a placed material object's freeze, weight and size.
#include <string>

#include "platform/scene/object.h"

class RigidBody;
class SpriteRenderer;

class ActivityObject : public Component {
public:
    Ref<SpriteRenderer> Visual;
    Ref<RigidBody> rigidbody;  // the own object's when empty
    std::string CodeName;
    float Weight = 1;          // the object's base mass

    void Freeze();
    // Mass: the base weight times ratio.
    void WeightLess(float ratio);
    void Resize(float x, float y);
    void ResizeUniform(float size) { Resize(size, size); }

protected:
    void Awake() override;
};
