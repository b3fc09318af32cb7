#include "platform/render/mask_clip.h"

namespace {
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// +1 when the outline winds counter-clockwise in its own coordinates, -1 otherwise.
float Winding(std::span<const Vector2> s) {
    float area = 0;
    for (size_t i = 0; i < s.size(); i++) area += Cross(s[i], s[(i + 1) % s.size()]);
    return area >= 0 ? 1.0f : -1.0f;
}

// Keeps the side of the line a->b where side * cross(b - a, p - a) >= 0.
ClipPolygon ClipHalfPlane(const ClipPolygon& poly, Vector2 a, Vector2 b, float side) {
    ClipPolygon out;
    if (poly.empty()) return out;
    auto dist = [&](const Vertex& v) { return side * Cross(b - a, v.position - a); };
    for (size_t i = 0; i < poly.size(); i++) {
        const Vertex& p = poly[i];
        const Vertex& q = poly[(i + 1) % poly.size()];
        float dp = dist(p), dq = dist(q);
        if (dp >= 0) out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
            // From the same end whichever polygon asks, so two polygons sharing this edge get the
            // very same point and no crack opens between them.
            bool pFirst = p.position.x < q.position.x || (p.position.x == q.position.x && p.position.y < q.position.y);
            out.push_back(pFirst ? LerpVertex(p, q, dp / (dp - dq)) : LerpVertex(q, p, dq / (dq - dp)));
        }
    }
    if (out.size() < 3) out.clear();
    return out;
}
}  // namespace

ClipPolygon ClipInside(const ClipPolygon& poly, std::span<const Vector2> shape) {
    float w = Winding(shape);
    ClipPolygon cur = poly;
    for (size_t i = 0; i < shape.size() && !cur.empty(); i++)
        cur = ClipHalfPlane(cur, shape[i], shape[(i + 1) % shape.size()], w);
    return cur;
}

void ClipOutside(const ClipPolygon& poly, std::span<const Vector2> shape, std::vector<ClipPolygon>& out) {
    float w = Winding(shape);
    ClipPolygon cur = poly;
    // Peel off what lies beyond each edge in turn; what is left at the end is inside the shape.
    for (size_t i = 0; i < shape.size() && !cur.empty(); i++) {
        Vector2 a = shape[i], b = shape[(i + 1) % shape.size()];
        ClipPolygon beyond = ClipHalfPlane(cur, a, b, -w);
        if (!beyond.empty()) out.push_back(std::move(beyond));
        cur = ClipHalfPlane(cur, a, b, w);
    }
}
