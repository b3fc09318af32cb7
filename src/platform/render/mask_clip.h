#pragma once
// Clipping of drawn triangles by sprite masks, done on the geometry itself: every render target
// (the software one of headless runs included) then clips the same way, without stencils.
#include <span>
#include <vector>

#include "platform/render/draw.h"

using ClipPolygon = std::vector<Vertex>;

// The part of a convex polygon inside the convex outline `shape` (either winding).
ClipPolygon ClipInside(const ClipPolygon& poly, std::span<const Vector2> shape);
// Appends the convex pieces of `poly` that lie outside `shape`; together they cover exactly the
// part of `poly` outside it.
void ClipOutside(const ClipPolygon& poly, std::span<const Vector2> shape, std::vector<ClipPolygon>& out);
