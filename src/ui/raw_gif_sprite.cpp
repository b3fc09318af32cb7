/*
 * Plays a sprite list in a loop by working out the frame from game time on every update, with no
 * counter of its own to drift.
 */
#include "ui/raw_gif_sprite.h"

#include <cmath>

#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"

int GifFrame(double seconds, float framesPerSecond, size_t count) {
    // Converting NaN or infinity to int is undefined, so such input gives frame 0.
    if (count == 0 || !std::isfinite(seconds) || !std::isfinite(framesPerSecond)) return 0;
    // A small guard against the frame clock landing a hair below a whole frame.
    const double frames = std::floor(seconds * double(framesPerSecond) + 1e-6);
    // fmod keeps the sign: frame -1 of 4 gives -1, which the next line turns into 3.
    const double wrapped = std::fmod(frames, double(count));
    return int(wrapped < 0 ? wrapped + double(count) : wrapped);
}

void RawGifSprite::Awake() {
    if (!spriteRenderer) spriteRenderer.Reset(GetComponent<SpriteRenderer>());
}

void RawGifSprite::Update() {
    if (sprites.empty() || !spriteRenderer) return;
    frame = GifFrame(Time::time, framesPerSecond, sprites.size());
    spriteRenderer->sprite = sprites[size_t(frame)];
}

REFLECT(RawGifSprite, Component, FIELD(spriteRenderer), FIELD(sprites), FIELD(frame), FIELD(framesPerSecond))
