#pragma once
// Listeners for a weapon that reports the body part it hit: Gravity makes the whole unit
// weightless, Resize grows or shrinks it (its facing kept, within MinScale..MaxScale).
#include "platform/scene/object.h"

class BodyParts;

class Gravity : public Component {
public:
    void Use(Ref<BodyParts> bodyParts);
};

class Resize : public Component {
public:
    float reSize = 1.25f;
    bool multiple = true;  // grow; shrink when false

    static constexpr float MinScale = 0.25f, MaxScale = 3.0f;

    void Use(Ref<BodyParts> bodyParts);
};
