/*
 * Turns each collider's local dimensions into convex polygons and circles in body space. A setter
 * stores its value and calls ShapeChanged; the geometry is worked out in BuildShapes, which maps
 * local points through toBody and hands the results to the sink. A box or circle gives one shape,
 * a capsule one disc or a box with two discs, and a polygon whatever ConvexPieces cuts from its
 * paths.
 */
#include "platform/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/convex_pieces.h"
#include "platform/physics/shape_sink.h"

namespace {
// Lengths of the map's two axes: how much it stretches local x and y.
float ScaleX(const Affine2& m) { return std::sqrt(m.a * m.a + m.b * m.b); }
float ScaleY(const Affine2& m) { return std::sqrt(m.c * m.c + m.d * m.d); }
}  // namespace

// ---- box ----

void BoxCollider::Reflect(reflect::TypeBuilder<BoxCollider>& b) { b.Field("size", &BoxCollider::size_); }
REFLECT(BoxCollider, Collider, BoxCollider::Reflect(reflect_b))

void BoxCollider::SetSize(Vector2 s) {
    size_ = s;
    ShapeChanged();
}

void BoxCollider::BuildShapes(const Affine2& toBody, ShapeSink& out) const {
    // The offset is added before the map, so scale and rotation move it too. Size (2, 1) at offset
    // (3, 0) spans x 2 to 4 and y -0.5 to 0.5 before mapping.
    Vector2 h = size_ * 0.5f, o = offset();
    Vector2 corners[4] = {toBody.Apply(o + Vector2(-h.x, -h.y)), toBody.Apply(o + Vector2(h.x, -h.y)),
                          toBody.Apply(o + Vector2(h.x, h.y)), toBody.Apply(o + Vector2(-h.x, h.y))};
    out.AddConvex(corners, 4);
}

// ---- circle ----

void CircleCollider::Reflect(reflect::TypeBuilder<CircleCollider>& b) {
    b.Field("radius", &CircleCollider::radius_);
}
REFLECT(CircleCollider, Collider, CircleCollider::Reflect(reflect_b))

void CircleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CircleCollider::BuildShapes(const Affine2& toBody, ShapeSink& out) const {
    // The shape stays round under uneven scale: radius 0.5 at scale 2 by 3 becomes 1.5.
    out.AddCircle(toBody.Apply(offset()), radius_ * std::max(ScaleX(toBody), ScaleY(toBody)));
}

// ---- capsule ----

void CapsuleCollider::Reflect(reflect::TypeBuilder<CapsuleCollider>& b) {
    b.Field("size", &CapsuleCollider::size_);
    b.Field("direction", &CapsuleCollider::direction_);
}
REFLECT(CapsuleCollider, Collider, CapsuleCollider::Reflect(reflect_b))

void CapsuleCollider::SetSize(Vector2 s) {
    size_ = s;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection d) {
    direction_ = d;
    ShapeChanged();
}

void CapsuleCollider::BuildShapes(const Affine2& toBody, ShapeSink& out) const {
    bool vertical = direction_ == CapsuleDirection::Vertical;
    // Measured after scaling: the ends' radius across the capsule, the half length along it.
    float across = vertical ? ScaleX(toBody) : ScaleY(toBody);
    float along = vertical ? ScaleY(toBody) : ScaleX(toBody);
    // The default size 0.5 by 1, unscaled, gives half 0.5, r 0.25 and reach 0.25. Stretched to
    // twice its width, r becomes 0.5, reach 0, and a single disc is left.
    float half = 0.5f * std::fabs(vertical ? size_.y : size_.x) * along;
    // Shorter than it is wide: a disc that still fits the outline.
    float r = std::min(0.5f * std::fabs(vertical ? size_.x : size_.y) * across, half);
    float reach = half - r;
    if (reach <= 1e-5f || along <= 0) {
        out.AddCircle(toBody.Apply(offset()), r);
        return;
    }
    // reach is already scaled, and toBody will stretch the axis again, so the scale is divided out
    // first. The return above keeps along from being zero here.
    Vector2 axis = vertical ? Vector2(0, reach / along) : Vector2(reach / along, 0);
    Vector2 p1 = toBody.Apply(offset() - axis), p2 = toBody.Apply(offset() + axis);
    Vector2 side = (p2 - p1).Normalized();
    side = Vector2(-side.y, side.x) * r;
    Vector2 box[4] = {p1 - side, p2 - side, p2 + side, p1 + side};
    out.AddConvex(box, 4);
    out.AddCircle(p1, r);
    out.AddCircle(p2, r);
    // The end discs overlap the box by one disc; keep the capsule's true mass.
    float length = Vector2::Distance(p1, p2);
    float area = 2 * r * length + Mathf::PI * r * r;
    // Box and discs together cover the true area plus one disc. Unscaled default: 0.446 / 0.643,
    // about 0.69.
    out.densityScale = area / (area + Mathf::PI * r * r);
}

// ---- polygon ----

void PolygonCollider::Reflect(reflect::TypeBuilder<PolygonCollider>& b) {
    b.Field("paths", &PolygonCollider::paths_);
}
REFLECT(PolygonCollider, Collider, PolygonCollider::Reflect(reflect_b))

void PolygonCollider::SetPathCount(int n) {
    // A negative count clears the paths; growing adds empty ones, which produce no shapes.
    paths_.resize(size_t(std::max(0, n)));
    ShapeChanged();
}

void PolygonCollider::SetPath(int i, std::vector<Vector2> points) {
    if (i < 0) return;
    // Setting path 3 of an empty collider leaves paths 0 to 2 empty.
    if (size_t(i) >= paths_.size()) paths_.resize(size_t(i) + 1);
    paths_[size_t(i)] = std::move(points);
    ShapeChanged();
}

const std::vector<Vector2>& PolygonCollider::points() const {
    // Static, so the returned reference outlives the call.
    static const std::vector<Vector2> none;
    return paths_.empty() ? none : paths_[0];
}

void PolygonCollider::SetPoints(std::vector<Vector2> points) { SetPath(0, std::move(points)); }

void PolygonCollider::BuildShapes(const Affine2& toBody, ShapeSink& out) const {
    for (const auto& path : paths_) {
        std::vector<Vector2> placed;
        placed.reserve(path.size());
        // Points are placed before splitting, so tolerance and winding are judged on the scaled
        // outline, even a mirrored one.
        for (const Vector2& p : path) placed.push_back(toBody.Apply(p + offset()));
        for (const auto& piece : ConvexPieces(placed, b2_maxPolygonVertices))
            out.AddConvex(piece.data(), int(piece.size()));
    }
}
