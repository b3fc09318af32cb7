/*
 * Draws a sprite as one quad, or as the pieces of a sliced or tiled one, and reports its bounds
 * and a signature of its look. localRect supplies the rectangle for both drawing and bounds, so
 * the two agree.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/render/enclosing_rect.h"
#include "platform/render/render_context.h"

namespace {
Bounds BoundsOf(const Affine2& m, Rect r, float z) {
    Vector2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
                    m.Apply({r.x, r.yMax()})};
    return ToBounds(EnclosingRect(c), z);
}
}  // namespace

Rect SpriteRenderer::localRect() const {
    if (!sprite) return {};
    // Simple ignores size altogether, and in the other modes one side of zero or less is enough to
    // fall back to the sprite's own size.
    Vector2 d = (drawMode == SpriteDrawMode::Simple || size.x <= 0 || size.y <= 0) ? sprite->size() : size;
    return {-sprite->pivot.x * d.x, -sprite->pivot.y * d.y, d.x, d.y};
}

Affine2 SpriteRenderer::LocalToWorld() const {
    // The flip is applied before the transform, in a space whose origin is the pivot, so the pivot
    // stays in place.
    return transform()->LocalToWorld() * Affine2{flipX ? -1.f : 1.f, 0, 0, flipY ? -1.f : 1.f, 0, 0};
}

Bounds SpriteRenderer::bounds() const {
    Vector3 p = transform()->position();
    if (!sprite) return {p, {}};
    return BoundsOf(LocalToWorld(), localRect(), p.z);
}

void SpriteRenderer::Draw(RenderContext& cx) {
    if (!sprite || !sprite->texture) return;
    Affine2 m = cx.worldToScreen() * LocalToWorld();
    Rect local = localRect();
    Color32 c(color);
    Texture* tex = sprite->texture.get();
    if (drawMode == SpriteDrawMode::Simple) return cx.SubmitQuad(*this, tex, m, local, sprite->uvRect(), c);
    // One over pixelsPerUnit gives a border pixel the same world size it has in Simple mode.
    auto pieces = drawMode == SpriteDrawMode::Sliced ? SlicedPieces(*sprite, local, 1.0f / sprite->pixelsPerUnit)
                                                     : TiledPieces(*sprite, local, sprite->size());
    for (const SpritePiece& p : pieces) cx.SubmitQuad(*this, tex, m, p.area, p.uv, c);
}

// The result says whether the picture may be cached; a renderer that interacts with masks returns
// false.
bool SpriteRenderer::PictureSignature(uint64_t& s) const {
    // Mixed, not packed: any field changing changes the value (a collision is vanishingly rare).
    auto mix = [&s](uint64_t v) { s = (s ^ v) * 0x100000001b3ull; };
    s = 0xcbf29ce484222325ull;
    mix(uint64_t(uintptr_t(sprite.get())));
    mix(uint64_t(uintptr_t(sprite ? sprite->texture.get() : nullptr)));
    // The pointers stay the same when a texture's pixels are changed in place, so its applied
    // count is mixed in too.
    mix(sprite && sprite->texture ? sprite->texture->appliedCount() : 0);
    Color32 c(color);
    // Colour fills bits 0 to 31, the flips bits 32 and 33, and the draw mode starts at 34, so none
    // overlap.
    mix(uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24 | uint64_t(flipX) << 32 |
        uint64_t(flipY) << 33 | uint64_t(drawMode) << 34);
    mix(uint64_t(std::bit_cast<uint32_t>(size.x)) << 32 | std::bit_cast<uint32_t>(size.y));
    mix(transform()->poseVersion());
    return maskInteraction == SpriteMaskInteraction::None;
}

REFLECT(SpriteRenderer, RenderComponent, FIELD(sprite), FIELD(color), FIELD(flipX), FIELD(flipY), FIELD(drawMode),
        FIELD(size));
