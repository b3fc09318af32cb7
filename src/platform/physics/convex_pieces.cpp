/*
 * Cuts a polygon outline into convex pieces with a limited number of corners. ConvexPieces cleans
 * the outline, turns it counter-clockwise, and then either fans it directly when convex or clips
 * it into triangles and merges those back into larger pieces. Outlines that are too long, have no
 * net area or cannot be clipped fall back to their convex hull. The triangle and merge steps work
 * on indices into the cleaned points, which become coordinates again at the end.
 */
#include "platform/physics/convex_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {
// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a,
// zero when the three are in line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; i++) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Drops repeated points and points on a straight run (spikes included).
std::vector<Vector2> Clean(const std::vector<Vector2>& in, float eps) {
    std::vector<Vector2> p;
    for (const Vector2& v : in)
        if (p.empty() || Vector2::Distance(p.back(), v) > eps) p.push_back(v);
    while (p.size() > 1 && Vector2::Distance(p.front(), p.back()) <= eps) p.pop_back();
    // Dropping a point gives its neighbours a new corner that may itself be straight, so the scan
    // starts over until nothing changes.
    for (bool changed = true; changed && p.size() >= 3;) {
        changed = false;
        for (size_t i = 0, n = p.size(); i < n; i++) {
            const Vector2& a = p[(i + n - 1) % n];
            const Vector2& c = p[(i + 1) % n];
            // Cross divided by the distance a to c is how far the point lies from that line, so
            // this drops points within eps of it. The inner max keeps the limit above zero when a
            // and c coincide, as at the tip of a spike.
            if (std::fabs(Cross(a, p[i], c)) <= eps * std::max(Vector2::Distance(a, c), eps)) {
                p.erase(p.begin() + long(i));
                changed = true;
                break;
            }
        }
    }
    return p;
}

// Needs a counter-clockwise triangle; points on its border count as inside.
bool InTriangle(Vector2 q, Vector2 a, Vector2 b, Vector2 c, float eps) {
    return Cross(a, b, q) >= -eps && Cross(b, c, q) >= -eps && Cross(c, a, q) >= -eps;
}

// Ear clipping of a counter-clockwise simple polygon; empty when it crosses itself.
std::vector<std::vector<int>> Triangulate(const std::vector<Vector2>& p, float eps) {
    std::vector<int> left(p.size());
    for (size_t i = 0; i < p.size(); i++) left[i] = int(i);
    std::vector<std::vector<int>> tris;
    // Each round removes one corner, so n points end as n - 2 triangles.
    while (left.size() > 3) {
        bool clipped = false;
        for (size_t i = 0, m = left.size(); i < m && !clipped; i++) {
            int a = left[(i + m - 1) % m], b = left[i], c = left[(i + 1) % m];
            // A reflex or flat corner cannot be an ear.
            if (Cross(p[size_t(a)], p[size_t(b)], p[size_t(c)]) <= eps) continue;
            // Another remaining point inside the triangle means the cut from a to c could cross
            // the outline.
            bool blocked = false;
            for (int k : left)
                if (k != a && k != b && k != c && InTriangle(p[size_t(k)], p[size_t(a)], p[size_t(b)], p[size_t(c)], eps)) {
                    blocked = true;
                    break;
                }
            if (blocked) continue;
            tris.push_back({a, b, c});
            left.erase(left.begin() + long(i));
            clipped = true;
        }
        // A simple polygon always has an ear, so finding none is taken as a crossing, and the
        // triangles so far are discarded.
        if (!clipped) return {};
    }
    if (Cross(p[size_t(left[0])], p[size_t(left[1])], p[size_t(left[2])]) <= eps) return {};
    tris.push_back(left);
    return tris;
}

// Expects counter-clockwise order; right turns up to eps are tolerated.
bool IsConvex(const std::vector<int>& poly, const std::vector<Vector2>& p, float eps) {
    for (size_t i = 0, n = poly.size(); i < n; i++)
        if (Cross(p[size_t(poly[(i + n - 1) % n])], p[size_t(poly[i])], p[size_t(poly[(i + 1) % n])]) < -eps)
            return false;
    return true;
}

// Joins two pieces along their shared edge: `a` runs u -> v there, `b` runs v -> u.
std::vector<int> Join(const std::vector<int>& a, const std::vector<int>& b, int u, int v) {
    auto rotated = [](const std::vector<int>& poly, int start) {
        auto at = std::find(poly.begin(), poly.end(), start);
        std::vector<int> r(at, poly.end());
        r.insert(r.end(), poly.begin(), at);
        return r;
    };
    std::vector<int> out = rotated(a, v);  // v ... u
    std::vector<int> rb = rotated(b, u);   // u ... v
    // Both ends of b's run are already in a, so they are skipped. Joining 0 1 2 and 0 2 3 with u =
    // 2, v = 0 gives 0 1 2, then 3.
    out.insert(out.end(), rb.begin() + 1, rb.end() - 1);
    return out;
}

// Greedy merging of neighbouring triangles into convex pieces (each shared edge tried once).
std::vector<std::vector<int>> Merge(std::vector<std::vector<int>> pieces, const std::vector<Vector2>& p,
                                    int maxVertices, float eps) {
    // Edges are keyed with their direction: neighbours run a shared edge opposite ways, so looking
    // up the reverse finds the piece across it.
    auto key = [](int u, int v) { return (uint64_t(uint32_t(u)) << 32) | uint32_t(v); };
    std::unordered_map<uint64_t, int> owner;
    auto own = [&](int i) {
        const auto& poly = pieces[size_t(i)];
        for (size_t k = 0; k < poly.size(); k++) owner[key(poly[k], poly[(k + 1) % poly.size()])] = i;
    };
    for (int i = 0; i < int(pieces.size()); i++) own(i);
    std::vector<std::pair<int, int>> shared;
    for (const auto& poly : pieces)
        for (size_t k = 0; k < poly.size(); k++) {
            int u = poly[k], v = poly[(k + 1) % poly.size()];
            // Of an edge's two directions only the rising one is listed, so each shared edge
            // appears once.
            if (u < v && owner.count(key(v, u))) shared.emplace_back(u, v);
        }
    for (auto [u, v] : shared) {
        auto e1 = owner.find(key(u, v)), e2 = owner.find(key(v, u));
        if (e1 == owner.end() || e2 == owner.end() || e1->second == e2->second) continue;
        int i = e1->second, j = e2->second;
        std::vector<int> joined = Join(pieces[size_t(i)], pieces[size_t(j)], u, v);
        if (int(joined.size()) > maxVertices || !IsConvex(joined, p, eps)) continue;
        owner.erase(e1);
        owner.erase(key(v, u));
        pieces[size_t(i)] = std::move(joined);
        // Emptied rather than erased, because owner holds indices into pieces; own(i) then hands
        // j's outer edges to i.
        pieces[size_t(j)].clear();
        own(i);
    }
    std::erase_if(pieces, [](const std::vector<int>& poly) { return poly.empty(); });
    return pieces;
}

// A convex outline as pieces of at most maxVertices corners, fanned from its first corner.
std::vector<std::vector<Vector2>> Fan(const std::vector<Vector2>& convex, int maxVertices) {
    std::vector<std::vector<Vector2>> out;
    int n = int(convex.size());
    if (n < 3) return out;
    // Needs maxVertices of at least 3, or the step would not advance. Neighbouring pieces share a
    // corner: 12 corners with a limit of 8 give 0 to 7, then 0 with 7 to 11.
    for (int i = 1; i < n - 1; i += maxVertices - 2) {
        std::vector<Vector2> piece{convex[0]};
        for (int k = i; k <= std::min(i + maxVertices - 2, n - 1); k++) piece.push_back(convex[size_t(k)]);
        out.push_back(std::move(piece));
    }
    return out;
}
}  // namespace

// Sorts the points, then builds the lower chain left to right and the upper one back, popping
// corners that do not turn left. The hull comes out counter-clockwise without points along
// straight edges; input in one line leaves fewer than three points, which Fan turns into nothing.
std::vector<Vector2> ConvexHull(std::vector<Vector2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vector2> h(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); i++) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) k--;
        h[k++] = pts[i];
    }
    // t stops the upper chain from popping the finished lower one.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; i--) {
        while (k >= t && Cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) k--;
        h[k++] = pts[i - 1];
    }
    // The walk back ends on the starting point, so the repeat is cut off.
    h.resize(k - 1);
    return h;
}

std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& outline, int maxVertices) {
    if (outline.size() < 3) return {};
    // Clipping rescans the remaining points for every corner it tries, so its cost climbs steeply
    // with outline length.
    if (int(outline.size()) > kMaxSplitOutline) return Fan(ConvexHull(outline), maxVertices);
    float lo[2] = {outline[0].x, outline[0].y}, hi[2] = {lo[0], lo[1]};
    for (const Vector2& v : outline) {
        lo[0] = std::min(lo[0], v.x), lo[1] = std::min(lo[1], v.y);
        hi[0] = std::max(hi[0], v.x), hi[1] = std::max(hi[1], v.y);
    }
    // The tolerance follows the outline's larger extent: 10 units across gives 0.0001. The floor
    // keeps it above zero for tiny outlines.
    float eps = 1e-5f * std::max({hi[0] - lo[0], hi[1] - lo[1], 1e-3f});
    std::vector<Vector2> p = Clean(outline, eps);
    if (p.size() < 3) return {};
    float area = SignedArea(p);
    // No area as traced (a line, or a bow tie whose halves cancel): whatever its hull covers.
    if (std::fabs(area) <= eps * eps) return Fan(ConvexHull(p), maxVertices);
    // The convexity test, clipping and merging below all rely on counter-clockwise order.
    if (area < 0) std::reverse(p.begin(), p.end());
    std::vector<int> all(p.size());
    for (size_t i = 0; i < p.size(); i++) all[i] = int(i);
    // Cross products are areas, so their tolerance is a length squared.
    float crossEps = eps * eps;
    if (IsConvex(all, p, crossEps)) return Fan(p, maxVertices);
    auto tris = Triangulate(p, crossEps);
    if (tris.empty()) return Fan(ConvexHull(p), maxVertices);
    std::vector<std::vector<Vector2>> out;
    for (const auto& piece : Merge(std::move(tris), p, maxVertices, crossEps)) {
        std::vector<Vector2> pts;
        for (int i : piece) pts.push_back(p[size_t(i)]);
        out.push_back(std::move(pts));
    }
    return out;
}
