#pragma once
// Gives a masked sprite its own band of draw orders. Here only the display that pool-aware
// sprites sort above; the band assignment arrives with the interface widgets.
#include "platform/scene/object.h"

class SpriteRenderer;

class SpriteMaskRangeFixer : public Component {
public:
    Ref<SpriteRenderer> renderer;
};
