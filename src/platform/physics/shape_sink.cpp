/*
 * Turns points and circles into Box2D shapes and leaves out those too small to use. Points are
 * welded, hulled and measured before a polygon is stored, while a circle is checked by its radius
 * alone.
 */
#include "platform/physics/shape_sink.h"

#include <cmath>

#include "platform/physics/convex_pieces.h"

namespace {
// Box2D welds corners closer than this and refuses shapes left with less than three.
constexpr float kWeld = 0.5f * b2_linearSlop;
constexpr float kMinArea = 2e-6f;
}  // namespace

void ShapeSink::AddConvex(const Vector2* points, int count) {
    std::vector<Vector2> kept;
    for (int i = 0; i < count && int(kept.size()) < b2_maxPolygonVertices; i++) {
        bool near = false;
        for (const Vector2& k : kept) near = near || Vector2::Distance(k, points[i]) < kWeld;
        if (!near) kept.push_back(points[i]);
    }
    std::vector<Vector2> hull = ConvexHull(kept);
    if (hull.size() < 3) return;
    float area = 0;
    for (size_t i = 0; i < hull.size(); i++) {
        const Vector2& u = hull[i];
        const Vector2& v = hull[(i + 1) % hull.size()];
        area += u.x * v.y - v.x * u.y;
    }
    // The shoelace sum is twice the signed area: a counter-clockwise unit square sums to 2 and
    // halves to 1.
    if (area * 0.5f < kMinArea) return;
    b2Vec2 verts[b2_maxPolygonVertices];
    for (size_t i = 0; i < hull.size(); i++) verts[i].Set(hull[i].x, hull[i].y);
    b2PolygonShape s;
    s.Set(verts, int32(hull.size()));
    polygons.push_back(s);
}

void ShapeSink::AddCircle(Vector2 center, float radius) {
    // Written as a negation so that a NaN radius is turned away too.
    if (!(radius > 1e-5f)) return;
    b2CircleShape s;
    s.m_p.Set(center.x, center.y);
    s.m_radius = radius;
    circles.push_back(s);
}
