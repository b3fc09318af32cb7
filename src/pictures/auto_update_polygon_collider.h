#pragma once
// Fills a polygon collider with the outline of a sprite's opaque pixels: the object's own
// renderer and collider unless others are named.
#include "platform/scene/object.h"

class SpriteRenderer;
class PolygonCollider;

class AutoUpdatePolygonCollider : public Component {
public:
    Ref<SpriteRenderer> spriteRenderer;
    Ref<PolygonCollider> polygonCollider;

    // False (nothing changes) without a sprite or a collider.
    bool UpdateColliderVertices();

protected:
    void Start() override;
};

// The outline of the sprite's opaque pixels as the collider's only path, in the collider's space.
// False when either is missing or the picture has no opaque pixel.
bool FillColliderWithOutline(PolygonCollider* collider, const SpriteRenderer* renderer);
