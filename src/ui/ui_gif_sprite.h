#pragma once
// The interface image form of the frame animation: it picks the frame of the moment it starts
// (unless the frames are for a random pick) and keeps it.
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/object.h"

class UIImage;

class UIGifSprite : public Component {
public:
    Ref<UIImage> image;
    std::vector<SpritePtr> sprites;
    int frame = 0;
    float framesPerSecond = 10;
    bool RamdonSprites = false;
    float currentFramesPer = 0;

protected:
    void Start() override;
};
