#pragma once
// Splits a simple polygon outline (either winding, convex or not) into convex pieces of at most
// maxVertices corners each, for shapes the simulation takes only convex.
#include <vector>

#include "platform/base/math.h"

// Outlines longer than this are taken as their convex hull: splitting costs grow fast with length
// and such outlines come from traced pictures rather than hand-made shapes.
inline constexpr int kMaxSplitOutline = 256;

// Pieces wind counter-clockwise. Repeated points and straight runs are dropped first; a
// self-crossing outline falls back to its convex hull; an outline whose hull has no area gives
// nothing.
std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& outline, int maxVertices);
// Counter-clockwise hull of the points (collinear points dropped).
std::vector<Vector2> ConvexHull(std::vector<Vector2> points);
