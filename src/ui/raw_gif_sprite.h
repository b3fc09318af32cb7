#pragma once
// A frame-by-frame sprite animation on a sprite display, driven by the game clock, so every copy
// shows the same frame at the same moment.
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/object.h"

class SpriteRenderer;

// The frame shown `seconds` into the game at `framesPerSecond`, over `count` frames (0 when none).
int GifFrame(double seconds, float framesPerSecond, size_t count);

class RawGifSprite : public Component {
public:
    Ref<SpriteRenderer> spriteRenderer;
    std::vector<SpritePtr> sprites;
    int frame = 0;
    float framesPerSecond = 10;

protected:
    void Awake() override;
    void Update() override;
};
