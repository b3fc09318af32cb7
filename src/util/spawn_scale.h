#pragma once
// Scale limits of anything spawned that the panels or a resize gun resize.
#include "platform/base/math.h"

class Transform;

namespace SpawnScale {
inline constexpr float Min = 0.1f, Max = 10.0f;
// Each axis kept within [Min, Max] in size, its sign kept; a non-finite or zero axis becomes 1.
// The depth scale is always 1.
Vector3 Clamp(float x, float y);
// Mirrors the transform left to right (its x scale negated, depth 1).
void Mirror(Transform* t);
}  // namespace SpawnScale
