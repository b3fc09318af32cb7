/*
 * Carries a renderer's triangles and quads to the draw calls for one pass. What lies wholly off
 * screen is dropped on the unmasked paths, and renderers that react to masks have their triangles
 * cut on the CPU against each mask outline that covers their sort key. The cut pieces are gathered
 * into one vertex and index list, so a masked renderer still goes out as a single geometry call.
 */
#include "platform/render/render_context.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/enclosing_rect.h"
#include "platform/render/mask_clip.h"

namespace {
bool LayerOrderBefore(const SortKey& a, const SortKey& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
}

// Turns a convex polygon into triangles that share its first corner. Five corners appended at base
// 10 give (10,11,12), (10,12,13) and (10,13,14); fewer than three corners give no triangle.
void AppendFan(const ClipPolygon& poly, std::vector<Vertex>& v, std::vector<int>& idx) {
    int base = int(v.size());
    v.insert(v.end(), poly.begin(), poly.end());
    for (size_t i = 1; i + 1 < poly.size(); i++) idx.insert(idx.end(), {base, base + int(i), base + int(i + 1)});
}
}  // namespace

// The serial is left out, so renderers equal in layer and order are treated alike. With back at
// order 2 and front at order 5 in one layer, orders 3, 4 and 5 are covered, but 2 and 6 are not.
bool MaskShape::Covers(const SortKey& k) const {
    return !customRange || (LayerOrderBefore(back, k) && !LayerOrderBefore(front, k));
}

RenderContext::RenderContext(const Camera& camera, std::vector<MaskShape> masks)
    : camera_(camera), worldToScreen_(camera.WorldToScreen()),
      screen_{0, 0, float(camera.pixelWidth()), float(camera.pixelHeight())}, masks_(std::move(masks)) {}

// No masks are passed here, so masks_ stays empty and SubmitMasked finds none to apply.
RenderContext::RenderContext(const Camera& camera, const Affine2& worldToTarget, Vector2 targetSize)
    : camera_(camera), worldToScreen_(worldToTarget), screen_{0, 0, targetSize.x, targetSize.y} {}

bool RenderContext::OffScreen(std::span<const Vertex> vertices) const {
    if (vertices.empty()) return true;
    Rect r = EnclosingRect(vertices, [](const Vertex& v) { return v.position; });
    // Strict comparisons keep a box that only touches the screen's edge. Testing the box rather
    // than the corners also keeps a shape larger than the screen whose corners all lie outside it.
    return r.xMax() < screen_.x || r.yMax() < screen_.y || r.x > screen_.xMax() || r.y > screen_.yMax();
}

void RenderContext::Submit(const RenderComponent& r, Texture* texture, std::span<const Vertex> vertices,
                           std::span<const int> indices) {
    if (OffScreen(vertices)) return;
    if (r.maskInteraction == SpriteMaskInteraction::None) Draw::Geometry(texture, vertices, indices);
    else SubmitMasked(r, texture, vertices, indices);
}

void RenderContext::SubmitMasked(const RenderComponent& r, Texture* texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices) {
    SortKey key = r.sortKey();
    std::vector<const MaskShape*> masks;
    for (auto& m : masks_)
        if (m.Covers(key)) masks.push_back(&m);
    bool inside = r.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    std::vector<Vertex> outV;
    std::vector<int> outI;
    // Each triangle is cut on its own. Without a covering mask, the inside mode leaves no pieces
    // and the outside mode leaves the triangle whole.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        ClipPolygon tri{vertices[size_t(indices[t])], vertices[size_t(indices[t + 1])], vertices[size_t(indices[t + 2])]};
        std::vector<ClipPolygon> pieces;
        if (inside) {
            // The union of the masks: each mask's part, less what earlier masks already showed.
            for (size_t k = 0; k < masks.size(); k++) {
                std::vector<ClipPolygon> part{ClipInside(tri, masks[k]->screen)};
                // Taking away the earlier masks keeps the pieces from overlapping; otherwise a
                // see-through picture would be blended twice where two masks cross.
                for (size_t e = 0; e < k && !part.empty(); e++) {
                    std::vector<ClipPolygon> next;
                    for (auto& p : part) ClipOutside(p, masks[e]->screen, next);
                    part = std::move(next);
                }
                for (auto& p : part)
                    if (!p.empty()) pieces.push_back(std::move(p));
            }
        } else {
            pieces.push_back(tri);
            // Each mask cuts what the previous ones left, so only the area outside all of them
            // remains.
            for (const MaskShape* m : masks) {
                std::vector<ClipPolygon> next;
                for (auto& p : pieces) ClipOutside(p, m->screen, next);
                pieces = std::move(next);
            }
        }
        for (auto& p : pieces) AppendFan(p, outV, outI);
    }
    Draw::Geometry(texture, outV, outI);
}

void RenderContext::SubmitQuad(const RenderComponent& r, Texture* texture, const Affine2& toScreen, Rect local,
                               Rect uv, Color32 color) {
    std::array<Vector2, 4> corners{toScreen.Apply({local.x, local.y}), toScreen.Apply({local.xMax(), local.y}),
                                   toScreen.Apply({local.xMax(), local.yMax()}), toScreen.Apply({local.x, local.yMax()})};
    auto v = Draw::QuadVertices(corners, uv, color);
    if (r.maskInteraction != SpriteMaskInteraction::None) return SubmitMasked(r, texture, v, Draw::QuadIndices);
    if (!OffScreen(v)) Draw::Quad(texture, uv, corners, color);
}
