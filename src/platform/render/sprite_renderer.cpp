#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_context.h"

namespace {
// At most this many tiles per axis, so a tiny sprite over a large area cannot stall a frame.
constexpr int MaxTilesPerAxis = 256;

Bounds BoundsOf(const Affine2& m, Rect r, float z) {
    Vector2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
                    m.Apply({r.x, r.yMax()})};
    Vector2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, z}, {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, 0}};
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
    switch (drawMode) {
        case SpriteDrawMode::Simple: cx.SubmitQuad(*this, sprite->texture.get(), m, local, sprite->uvRect(), c); break;
        case SpriteDrawMode::Sliced: DrawSliced(cx, m, local, c); break;
        case SpriteDrawMode::Tiled: DrawTiled(cx, m, local, c); break;
    }
}

void SpriteRenderer::DrawSliced(RenderContext& cx, const Affine2& m, Rect local, Color32 c) {
    const Sprite& s = *sprite;
    Rect uv = s.uvRect();
    float tw = float(s.texture->width()), th = float(s.texture->height());
    // Borders in world units, shrunk together when the drawn size is smaller than both.
    float l = s.border.left / s.pixelsPerUnit, r = s.border.right / s.pixelsPerUnit;
    float b = s.border.bottom / s.pixelsPerUnit, t = s.border.top / s.pixelsPerUnit;
    float kx = (l + r) > local.width ? local.width / (l + r) : 1.0f;
    float ky = (b + t) > local.height ? local.height / (b + t) : 1.0f;
    float xs[4] = {local.x, local.x + l * kx, local.xMax() - r * kx, local.xMax()};
    float ys[4] = {local.y, local.y + b * ky, local.yMax() - t * ky, local.yMax()};
    float us[4] = {uv.x, uv.x + s.border.left / tw, uv.xMax() - s.border.right / tw, uv.xMax()};
    float vs[4] = {uv.y, uv.y + s.border.bottom / th, uv.yMax() - s.border.top / th, uv.yMax()};
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
            Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (part.width <= 0 || part.height <= 0) continue;
            Rect puv{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            cx.SubmitQuad(*this, s.texture.get(), m, part, puv, c);
        }
}

void SpriteRenderer::DrawTiled(RenderContext& cx, const Affine2& m, Rect local, Color32 c) {
    const Sprite& s = *sprite;
    Rect uv = s.uvRect();
    Vector2 tile = s.size();
    if (tile.x <= 0 || tile.y <= 0) return;
    int nx = std::min(MaxTilesPerAxis, int(std::ceil(local.width / tile.x - 1e-4f)));
    int ny = std::min(MaxTilesPerAxis, int(std::ceil(local.height / tile.y - 1e-4f)));
    for (int j = 0; j < ny; j++)
        for (int i = 0; i < nx; i++) {
            float x = local.x + float(i) * tile.x, y = local.y + float(j) * tile.y;
            float w = std::min(tile.x, local.xMax() - x), h = std::min(tile.y, local.yMax() - y);
            Rect puv{uv.x, uv.y, uv.width * w / tile.x, uv.height * h / tile.y};
            cx.SubmitQuad(*this, s.texture.get(), m, {x, y, w, h}, puv, c);
        }
}

REFLECT(SpriteRenderer, RenderComponent, FIELD(sprite), FIELD(color), FIELD(flipX), FIELD(flipY), FIELD(drawMode),
        FIELD(size));
