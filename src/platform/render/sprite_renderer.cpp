#include "platform/render/sprite_renderer.h"

#include <algorithm>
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
    Vector2 d = (drawMode == SpriteDrawMode::Simple || size.x <= 0 || size.y <= 0) ? sprite->size() : size;
    return {-sprite->pivot.x * d.x, -sprite->pivot.y * d.y, d.x, d.y};
}

Affine2 SpriteRenderer::LocalToWorld() const {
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
    auto pieces = drawMode == SpriteDrawMode::Sliced ? SlicedPieces(*sprite, local, 1.0f / sprite->pixelsPerUnit)
                                                     : TiledPieces(*sprite, local, sprite->size());
    for (const SpritePiece& p : pieces) cx.SubmitQuad(*this, tex, m, p.area, p.uv, c);
}

REFLECT(SpriteRenderer, RenderComponent, FIELD(sprite), FIELD(color), FIELD(flipX), FIELD(flipY), FIELD(drawMode),
        FIELD(size));
