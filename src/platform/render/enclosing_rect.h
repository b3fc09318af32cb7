#pragma once
// The smallest axis-aligned rectangle around a set of points, for bounds, views and culling.
#include <algorithm>
#include <span>

#include "platform/base/math.h"

// Each item's point is read through `at`; no items give a zero rectangle at the origin.
template <typename T, typename At> Rect EnclosingRect(std::span<const T> items, At at) {
    if (items.empty()) return {};
    Vector2 lo = at(items[0]), hi = lo;
    for (const T& item : items) {
        Vector2 p = at(item);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

inline Rect EnclosingRect(std::span<const Vector2> points) {
    return EnclosingRect(points, [](Vector2 p) { return p; });
}

// The rectangle as a world box at depth z, grown by `margin` on every side.
inline Bounds ToBounds(Rect r, float z, float margin = 0) {
    Vector2 c = r.center();
    return {{c.x, c.y, z}, {r.width * 0.5f + margin, r.height * 0.5f + margin, 0}};
}
