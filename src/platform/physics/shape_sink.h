#pragma once
// The Box2D shapes a collider is made of, in its body's frame.
#include <box2d/box2d.h>

#include <vector>

#include "platform/base/math.h"

struct ShapeSink {
    std::vector<b2PolygonShape> polygons;
    std::vector<b2CircleShape> circles;
    // Multiplies the collider's density, for shapes made of overlapping pieces.
    float densityScale = 1;

    // A convex polygon of at most b2_maxPolygonVertices points, either winding; a degenerate one
    // (too few distinct points, no area) is left out.
    void AddConvex(const Vector2* points, int count);
    void AddCircle(Vector2 center, float radius);
};
