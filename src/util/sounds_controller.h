#pragma once
// Plays a named sound when its object starts, or when an event bound to PlaySound fires.
#include <string>

#include "platform/scene/object.h"

class SoundsController : public Component {
public:
    std::string CodeName;
    bool StatAwake = false;
    float Duration = 0;  // not used

    void PlaySound();

protected:
    void Start() override;
};
