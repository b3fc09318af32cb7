#pragma once
// Draws a sprite with its object's transform (position, angle, scale and mirroring).
// Simple draws the sprite as it is; Sliced stretches its middle to `size` and keeps its borders;
// Tiled repeats it over `size`, cutting the last row and column.
#include "platform/render/render_component.h"
#include "platform/render/sprite.h"

enum class SpriteDrawMode { Simple, Sliced, Tiled };
REFLECT_ENUM(SpriteDrawMode, Simple, Sliced, Tiled)

class SpriteRenderer : public RenderComponent {
public:
    SpritePtr sprite;
    Color color = Color::white();
    bool flipX = false, flipY = false;  // mirror about the pivot
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{0, 0};  // world units for Sliced and Tiled; zero means the sprite's own size

    // The drawn rectangle in the object's space, pivot at the origin, before flips.
    Rect localRect() const;
    Bounds bounds() const override;
    void Draw(RenderContext& cx) override;
    bool PictureSignature(uint64_t& signature) const override;

private:
    Affine2 LocalToWorld() const;
};
