#pragma once
// Turns a carousel to its next panel every TimeNext seconds while isNextTime is on.
#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

class ScrollSnap;

class ScrollSnapUtility : public Component {
public:
    Ref<ScrollSnap> snap;
    bool isNextTime = true;
    float TimeNext = 3;
    float currentTimeNext = 0;

protected:
    void Update() override;
};
