/*
 * Finds the outline of a picture's opaque pixels as a polygon. TraceOpaqueOutline collects the
 * pixel sides between opaque and clear, chains them into loops, keeps the loop with the largest
 * area, drops points on straight runs and then simplifies what is left. SpriteOutline runs this on
 * a sprite's rectangle and converts the result from pixels to the sprite's own units.
 */
#include "platform/render/sprite_outline.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
struct Corner {
    int x, y;
    auto operator<=>(const Corner&) const = default;
};
struct Edge {
    Corner from, to;
    bool used = false;
};

// Clamping t keeps the nearest point on the segment, not on the endless line through it. If a and
// b coincide, t is 0 and this is the distance to a.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    Vector2 d = p - (a + ab * t);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Keeps the points of an open run [first, last] that carry its shape (Douglas-Peucker).
void Simplify(const std::vector<Vector2>& pts, size_t first, size_t last, float tolerance, std::vector<bool>& keep) {
    if (last <= first + 1) return;
    float worst = -1;
    size_t at = first;
    for (size_t i = first + 1; i < last; i++) {
        float d = DistanceToSegment(pts[i], pts[first], pts[last]);
        if (d > worst) worst = d, at = i;
    }
    // Every point between the two ends is close enough to the straight line, so none of them is
    // kept.
    if (worst <= tolerance) return;
    keep[at] = true;
    // The furthest point becomes an end of both halves, and each half is tested against its own,
    // shorter line.
    Simplify(pts, first, at, tolerance, keep);
    Simplify(pts, at, last, tolerance, keep);
}

// The line test needs an open run with two distinct ends, and a ring has none. Up to three points
// are returned as they are.
std::vector<Vector2> SimplifyClosed(const std::vector<Vector2>& loop, float tolerance) {
    if (loop.size() <= 3) return loop;
    // Split the ring at the point furthest from the first one and simplify both halves.
    size_t far = 0;
    float best = -1;
    for (size_t i = 1; i < loop.size(); i++) {
        Vector2 d = loop[i] - loop[0];
        float d2 = d.x * d.x + d.y * d.y;
        if (d2 > best) best = d2, far = i;
    }
    std::vector<Vector2> ring(loop);
    // Repeating the first point closes the second half; the loop that fills out stops before this
    // copy.
    ring.push_back(loop[0]);
    std::vector<bool> keep(ring.size(), false);
    keep[0] = keep[far] = keep[ring.size() - 1] = true;
    Simplify(ring, 0, far, tolerance, keep);
    Simplify(ring, far, ring.size() - 1, tolerance, keep);
    std::vector<Vector2> out;
    for (size_t i = 0; i + 1 < ring.size(); i++)
        if (keep[i]) out.push_back(ring[i]);
    return out;
}

// Shoelace sum: positive for counter-clockwise loops, negative for clockwise ones. The unit square
// (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1.
double SignedArea(const std::vector<Corner>& loop) {
    double a = 0;
    for (size_t i = 0; i < loop.size(); i++) {
        const Corner& p = loop[i];
        const Corner& q = loop[(i + 1) % loop.size()];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return a / 2;
}
}  // namespace

std::vector<Vector2> TraceOpaqueOutline(const Texture& texture, Rect rect, float tolerance, int maxPoints) {
    const int x0 = int(std::floor(rect.x)), y0 = int(std::floor(rect.y));
    const int w = std::clamp(int(std::lround(rect.width)), 0, texture.width() - std::max(x0, 0));
    const int h = std::clamp(int(std::lround(rect.height)), 0, texture.height() - std::max(y0, 0));
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && texture.GetPixel32(x0 + x, y0 + y).a > 0;
    };
    // Every pixel side between an opaque pixel and a clear one (or the border), directed so the
    // opaque pixel lies on its left: outer edges run counter-clockwise, the edges of holes clockwise.
    std::vector<Edge> edges;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (!opaque(x, y)) continue;
            if (!opaque(x, y - 1)) edges.push_back({{x, y}, {x + 1, y}});
            if (!opaque(x + 1, y)) edges.push_back({{x + 1, y}, {x + 1, y + 1}});
            if (!opaque(x, y + 1)) edges.push_back({{x + 1, y + 1}, {x, y + 1}});
            if (!opaque(x - 1, y)) edges.push_back({{x, y + 1}, {x, y}});
        }
    // Looks up the edges that leave a corner. There are two where opaque pixels touch only
    // diagonally.
    std::multimap<Corner, size_t> byStart;
    for (size_t i = 0; i < edges.size(); i++) byStart.emplace(edges[i].from, i);

    std::vector<Corner> best;
    double bestArea = 0;
    for (size_t first = 0; first < edges.size(); first++) {
        if (edges[first].used) continue;
        std::vector<Corner> loop;
        size_t e = first;
        while (!edges[e].used) {
            edges[e].used = true;
            loop.push_back(edges[e].from);
            Corner at = edges[e].to;
            int dx = at.x - edges[e].from.x, dy = at.y - edges[e].from.y;
            // Where two patches touch at a corner, turn left: the patches stay apart.
            size_t next = e;
            int bestTurn = -2;
            auto [lo, hi] = byStart.equal_range(at);
            for (auto it = lo; it != hi; ++it) {
                const Edge& c = edges[it->second];
                // Used edges are skipped except the one the loop began with; choosing that one
                // ends the while loop and closes the ring.
                if (c.used && it->second != first) continue;
                int ex = c.to.x - c.from.x, ey = c.to.y - c.from.y;
                // With pixels (0,0) and (1,1) opaque, the path going up the right side of the
                // first reaches (1,1). Its own top edge, direction (-1,0), scores 1 and the other
                // pixel's bottom edge, (1,0), scores -1, so the path stays on the first pixel.
                int turn = dx * ey - dy * ex;  // 1 left, 0 straight, -1 right
                if (turn > bestTurn) bestTurn = turn, next = it->second;
            }
            if (next == e) break;
            e = next;
        }
        double area = SignedArea(loop);
        // Starting from 0 rules out holes, whose area is negative. Between equal patches the first
        // one found wins.
        if (area > bestArea) bestArea = area, best = std::move(loop);
    }
    if (best.empty()) return {};

    // Corners only: drop the points in the middle of straight runs.
    std::vector<Vector2> pts;
    for (size_t i = 0; i < best.size(); i++) {
        const Corner& a = best[(i + best.size() - 1) % best.size()];
        const Corner& b = best[i];
        const Corner& c = best[(i + 1) % best.size()];
        // The cross product of the steps into and out of b is 0 on a straight run: (0,0), (1,0),
        // (2,0) drops the middle point.
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) != 0) pts.push_back({float(b.x), float(b.y)});
    }
    std::vector<Vector2> out = SimplifyClosed(pts, tolerance);
    // A tolerance of 1 is followed by 2, 4, 8 and so on. Each try starts again from pts, so errors
    // do not add up, and the loop ends because a large enough tolerance leaves just two points.
    for (float t = std::max(tolerance, 0.5f) * 2; int(out.size()) > std::max(maxPoints, 3); t *= 2)
        out = SimplifyClosed(pts, t);
    return out;
}

std::vector<Vector2> SpriteOutline(const Sprite& sprite) {
    if (!sprite.texture || sprite.pixelsPerUnit <= 0) return {};
    std::vector<Vector2> pts = TraceOpaqueOutline(*sprite.texture, sprite.rect, 1.0f, 256);
    Vector2 pivot{sprite.pivot.x * sprite.rect.width, sprite.pivot.y * sprite.rect.height};
    // With a 100x100 pixel sprite, a centred pivot and 100 pixels per unit, the corner (0,0)
    // becomes (-0.5, -0.5).
    for (Vector2& p : pts) p = (p - pivot) / sprite.pixelsPerUnit;
    return pts;
}
