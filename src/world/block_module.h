#pragma once
// A block of the generated map. Here only what the battle registry calls; the block's picture,
// damage and rebuild arrive with map damage and blocks.
#include "platform/scene/object.h"

class BlockModule : public Component {
public:
    // Brings a destroyed block back after timeDelay seconds.
    virtual void Rebuild(float timeDelay) = 0;
};
