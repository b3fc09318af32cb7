/*
 * Computes one frame number from the current time, the frame rate and the sprite count, and shows
 * that sprite; without sprites or an image nothing changes.
 */
#include "ui/ui_gif_sprite.h"

#include "platform/time/time.h"
#include "platform/widgets/image.h"
#include "ui/raw_gif_sprite.h"

void UIGifSprite::Start() {
    if (!image) image.Reset(GetComponent<UIImage>());
    if (RamdonSprites || sprites.empty() || !image) return;
    frame = GifFrame(Time::time, framesPerSecond, sprites.size());
    image->sprite = sprites[size_t(frame)];
}

REFLECT(UIGifSprite, Component, FIELD(image), FIELD(sprites), FIELD(frame), FIELD(framesPerSecond),
        FIELD(RamdonSprites), FIELD(currentFramesPer))
