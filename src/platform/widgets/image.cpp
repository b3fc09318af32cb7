/*
 * Turns images into textured triangles in the draw list. Populate settles colour, uv and aspect,
 * begins a mesh, then hands the rectangle and its uv to one of four shapes: a plain quad, nine
 * slices, a straight cut or a radial fan. Each shape changes or divides position and uv by
 * matching parts, so the picture stays in place while pieces of it are left out. Points remain in
 * local space until they are added, when the context maps them to the world.
 */
#include "platform/widgets/image.h"

#include <cmath>

REFLECT_ENUM(ImageType, Simple, Sliced, Filled)
REFLECT_ENUM(FillMethod, Horizontal, Vertical, Radial360)

namespace {
// The point of r at fractions (fx, fy) of its size.
Vector2 At(const Rect& r, float fx, float fy) { return {r.x + r.width * fx, r.y + r.height * fy}; }

// One textured quad of a part of the rectangle and the same part of the uv rectangle.
void Part(DrawList& list, const GraphicContext& cx, Rect r, Rect uv, Color c) {
    Vector2 p[4], t[4];
    RectCorners(r, p);
    RectCorners(uv, t);
    for (auto& v : p) v = cx.World(v);
    list.AddQuad(p, t, c);
}
}  // namespace

void UIImage::SetNativeSize() {
    RectTransform* r = rectTransform();
    if (!r || !sprite) return;
    // The factor is the one Sliced uses: 100 canvas units per world unit.
    Vector2 s = sprite->size() * 100.f;
    r->SetSizeWithCurrentAnchors(0, s.x);
    r->SetSizeWithCurrentAnchors(1, s.y);
}

void UIImage::Populate(DrawList& list, const GraphicContext& cx) {
    Color c = DrawColor();
    c.a *= cx.alpha;
    Texture* tex = sprite ? sprite->texture.get() : nullptr;
    Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
    Rect r = cx.rect;
    if (preserveAspect && sprite && sprite->rect.height > 0 && r.height > 0 && imageType != ImageType::Sliced) {
        // Fits the picture inside the rectangle, keeping the rectangle's pivot where it is.
        float aspect = sprite->rect.width / sprite->rect.height;
        // Local coordinates start at the pivot, so -x / width is its fraction. A square sprite in
        // a 200 x 100 rectangle with x = -100 has pivot 0.5; the width becomes 100 and x becomes
        // -50, still centred.
        Vector2 piv{r.width > 0 ? -r.x / r.width : 0.5f, r.height > 0 ? -r.y / r.height : 0.5f};
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * piv.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * piv.y;
            r.height = h;
        }
    }
    if (envelopeAspect && sprite && sprite->rect.height > 0 && r.height > 0 && r.width > 0 &&
        imageType == ImageType::Simple) {
        // Crops the uv instead of the rectangle. A square sprite in a 100 x 200 rectangle gives
        // keep 0.5: the middle half of its width is shown over the full height. At 200 x 100 keep
        // is 2, and the middle half of the height is shown.
        float keep = (r.width / r.height) / (sprite->rect.width / sprite->rect.height);
        if (keep < 1) {
            uv.x += uv.width * (1 - keep) / 2;
            uv.width *= keep;
        } else {
            uv.y += uv.height * (1 - 1 / keep) / 2;
            uv.height /= keep;
        }
    }
    // A fill of 0 adds nothing after this; a batch left without indices is skipped by
    // DrawList::Submit.
    list.BeginMesh(tex);
    if (imageType == ImageType::Sliced && sprite) Sliced(list, cx, r, uv, c);
    else if (imageType == ImageType::Filled && fillMethod == FillMethod::Radial360) FilledRadial(list, cx, r, uv, c);
    else if (imageType == ImageType::Filled) FilledLinear(list, cx, r, uv, c);
    else Part(list, cx, r, uv, c);
}

void UIImage::Sliced(DrawList& list, const GraphicContext& cx, Rect r, Rect uv, Color c) const {
    const SpriteBorder& b = sprite->border;
    // Border pixels of the texture in canvas units: 100 units per world unit.
    float k = 100.f / sprite->pixelsPerUnit * pixelsPerUnitMultiplier;
    float left = b.left * k, right = b.right * k, bottom = b.bottom * k, top = b.top * k;
    // Borders wider than the rectangle shrink together.
    if (left + right > r.width && left + right > 0) {
        float s = r.width / (left + right);
        left *= s;
        right *= s;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float s = r.height / (bottom + top);
        bottom *= s;
        top *= s;
    }
    float tw = float(sprite->texture->width()), th = float(sprite->texture->height());
    float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    float us[4] = {uv.xMin(), uv.xMin() + b.left / tw, uv.xMax() - b.right / tw, uv.xMax()};
    float vs[4] = {uv.yMin(), uv.yMin() + b.bottom / th, uv.yMax() - b.top / th, uv.yMax()};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            // AddQuad numbers its corners from 0, so each slice needs its own mesh; otherwise its
            // triangles would point at the first slice's vertices. Same texture and clip keep them
            // in one batch.
            list.BeginMesh(sprite->texture.get());
            Part(list, cx, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                 {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c);
        }
}

void UIImage::FilledLinear(DrawList& list, const GraphicContext& cx, Rect r, Rect uv, Color c) const {
    float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    bool fromEnd = fillOrigin == 1;
    // Run on position and uv with the same fraction, so the picture is cut, not squashed. From the
    // end, the start moves before the length changes, as xMax and yMax depend on it: 0..100 at
    // 0.25 becomes 75..100.
    auto cut = [&](Rect& q) {
        float len = (axis == 0 ? q.width : q.height) * f;
        if (axis == 0) {
            if (fromEnd) q.x = q.xMax() - len;
            q.width = len;
        } else {
            if (fromEnd) q.y = q.yMax() - len;
            q.height = len;
        }
    };
    cut(r);
    cut(uv);
    Part(list, cx, r, uv, c);
}

void UIImage::FilledRadial(DrawList& list, const GraphicContext& cx, Rect r, Rect uv, Color c) const {
    float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    // Angles in degrees around the centre, 0 to the right, counterclockwise.
    static const float kStart[4] = {-90, 0, 90, 180};
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float sweep = 360.f * f * (fillClockwise ? -1.f : 1.f);
    // The point where a ray from the centre leaves the unit square, as fractions of the rectangle.
    auto edge = [](float deg) {
        float a = deg * Mathf::Deg2Rad, dx = std::cos(a), dy = std::sin(a);
        float m = std::max(std::fabs(dx), std::fabs(dy));
        return Vector2{0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
    };
    // The centre, the start edge, the corners (at 45 + 90k degrees) the sweep passes, the end edge.
    Vector2 fan[8];
    int n = 0;
    fan[n++] = {0.5f, 0.5f};
    fan[n++] = edge(start);
    float dir = sweep < 0 ? -1.f : 1.f, end = start + sweep;
    // The first corner strictly past the start: from 90 degrees it is 135 counterclockwise and 45
    // clockwise.
    float first = 45.f + 90.f * (dir > 0 ? std::floor((start - 45.f) / 90.f) + 1 : std::ceil((start - 45.f) / 90.f) - 1);
    // A full turn passes four corners, making 7 points with the centre and both edges; the limit
    // on n leaves room for the end edge.
    for (float a = first; dir * (a - end) < 0 && n < 7; a += dir * 90.f) fan[n++] = edge(a);
    fan[n++] = edge(end);
    for (int i = 0; i < n; i++) list.AddVertex(cx.World(At(r, fan[i].x, fan[i].y)), At(uv, fan[i].x, fan[i].y), c);
    // A clockwise quarter from the top has the points centre, top, corner, right, hence two
    // triangles that share the centre.
    for (int i = 1; i + 1 < n; i++) list.AddTriangle(0, i, i + 1);
}

void RawImage::Populate(DrawList& list, const GraphicContext& cx) {
    Color c = DrawColor();
    c.a *= cx.alpha;
    list.BeginMesh(texture.get());
    Part(list, cx, cx.rect, uvRect, c);
}

REFLECT(UIImage, Graphic, FIELD(sprite), FIELD(imageType), FIELD(preserveAspect), FIELD(envelopeAspect),
        FIELD(fillCenter), FIELD(pixelsPerUnitMultiplier), FIELD(fillMethod), FIELD(fillOrigin), FIELD(fillAmount), FIELD(fillClockwise),
        METHOD(SetNativeSize))
REFLECT(RawImage, Graphic, FIELD(uvRect))
