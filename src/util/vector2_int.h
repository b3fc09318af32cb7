#pragma once
// Integer 2D vectors: map grid cells (column, row) and other whole-number pairs.
#include <functional>

#include "platform/scene/reflect.h"

struct Vector2Int {
    int x = 0, y = 0;
    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    bool operator==(const Vector2Int&) const = default;
};

struct Vector2IntHash {
    size_t operator()(Vector2Int v) const { return std::hash<long long>()((long long)v.x << 32 ^ (unsigned)v.y); }
};

namespace reflect {
// Grid cells and sizes in content: [x, y] or {"x": .., "y": ..}, whole numbers.
template <> struct Codec<Vector2Int> {
    static Setter<Vector2Int> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const Vector2Int& v) { return Json::array({v.x, v.y}); }
};
}  // namespace reflect
