#pragma once
// Fills the object's polygon collider with the outline of its sprite's opaque pixels.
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

// The outline of the sprite's opaque pixels as the collider's only path, in the object's space.
// False when either is missing or the picture has no opaque pixel.
bool FillColliderWithOutline(PolygonCollider* collider, const SpriteRenderer* renderer);
