#pragma once
// Gives a masked sprite its own band of three draw orders on its layer, so its mask clips only the
// sprite and its clothes and never a neighbour's. Bands are handed out in turn from a shared
// counter that starts again from 0 once it reaches MaxIndex.
#include "platform/scene/object.h"

class SpriteRenderer;

class SpriteMaskRangeFixer : public Component {
public:
    static constexpr int BandWidth = 3;
    static constexpr int MaxIndex = 1000;
    static inline int index = 0;

    Ref<SpriteRenderer> renderer;
    Ref<SpriteRenderer> rendererClothes;  // drawn just above the sprite, in the same band

    // Takes the next band for the object's sprite display and mask; does nothing without both.
    void Fix();

protected:
    void Start() override { Fix(); }
};
