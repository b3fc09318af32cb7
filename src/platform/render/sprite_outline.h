#pragma once
// The outline of a picture's opaque pixels, for colliders that follow what is drawn.
#include <vector>

#include "platform/render/sprite.h"

// The outer edge of the largest 4-connected patch of pixels with alpha above 0 inside `rect` of
// the texture, traced along pixel edges counter-clockwise, in pixels from the rectangle's
// bottom-left corner. Straight runs are merged and the path is simplified until no point lies
// further than `tolerance` pixels off it and it has at most `maxPoints` points. Empty when no
// pixel is opaque.
std::vector<Vector2> TraceOpaqueOutline(const Texture& texture, Rect rect, float tolerance, int maxPoints);

// The same for a sprite, in its own space (world units at scale 1, the pivot at the origin),
// within one pixel and the outline limit of polygon colliders.
std::vector<Vector2> SpriteOutline(const Sprite& sprite);
