/*
 * Keeps a line's points and turns them into the flat world points that both the bounds and the
 * drawing are built from.
 */
#include "platform/render/line_renderer.h"

// A negative count empties the list; cast to size_t unclamped, it would ask for a huge one.
void LineRenderer::SetPositionCount(int count) { positions.resize(size_t(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount()) positions[size_t(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[size_t(index)] : Vector3{};
}

std::vector<Vector2> LineRenderer::WorldPoints() const {
    std::vector<Vector2> out;
    out.reserve(positions.size());
    // Null means the points are in world units already and just lose their z.
    const Affine2* m = useWorldSpace ? nullptr : &transform()->LocalToWorld();
    for (const Vector3& p : positions) out.push_back(m ? m->Apply(p) : Vector2(p));
    return out;
}

Bounds LineRenderer::bounds() const { return StripBounds(WorldPoints(), transform()->position().z); }

void LineRenderer::Draw(RenderContext& cx) { DrawStrip(cx, WorldPoints(), loop); }

REFLECT(LineRenderer, StripRenderer, FIELD(positions), FIELD(useWorldSpace), FIELD(loop), METHOD(SetPositionCount));
