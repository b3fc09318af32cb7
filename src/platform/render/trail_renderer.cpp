/*
 * Records where the object has been and draws a strip through those places. Note runs on enabling
 * and in every LateUpdate, dropping expired points from the front and adding new ones at the back,
 * so points_ stays ordered by age. Drawing and bounds both rebuild the run through StripPoints.
 */
#include "platform/render/trail_renderer.h"

#include "platform/time/time.h"

void TrailRenderer::Clear() { points_.clear(); }

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[size_t(index)].position;
}

void TrailRenderer::OnEnable() { Note(); }

void TrailRenderer::LateUpdate() { Note(); }

void TrailRenderer::Note() {
    double now = Time::time;
    while (!points_.empty() && now - points_.front().time > double(time)) points_.pop_front();
    // Expiry comes first, so a trail that has stopped emitting still fades away.
    if (!emitting) return;
    Vector2 here = transform()->position();
    if (points_.empty() || Vector2::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

std::vector<Vector2> TrailRenderer::StripPoints() const {
    // Newest first, from the object itself while it still leaves a trail.
    std::vector<Vector2> out;
    out.reserve(points_.size() + 1);
    // The live position closes the gap to the last recorded point, which may be up to
    // minVertexDistance behind; if they coincide, DrawStrip drops the repeat.
    if (emitting && isActiveAndEnabled()) out.push_back(transform()->position());
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) out.push_back(it->position);
    return out;
}

Bounds TrailRenderer::bounds() const { return StripBounds(StripPoints(), transform()->position().z); }

void TrailRenderer::Draw(RenderContext& cx) { DrawStrip(cx, StripPoints(), false); }

REFLECT(TrailRenderer, StripRenderer, FIELD(time), FIELD(minVertexDistance), FIELD(emitting), METHOD(Clear));
