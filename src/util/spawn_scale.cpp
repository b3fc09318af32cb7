/*
 * Limits the size of a scale apart from its sign, so mirrored objects stay mirrored: -20 becomes
 * -10 and 0.05 becomes 0.1.
 */
#include "util/spawn_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/object.h"

namespace SpawnScale {
namespace {
float Axis(float v) {
    if (!std::isfinite(v) || v == 0) return 1;
    float m = std::clamp(std::fabs(v), Min, Max);
    return v < 0 ? -m : m;
}
}  // namespace
Vector3 Clamp(float x, float y) { return {Axis(x), Axis(y), 1}; }

void Mirror(Transform* t) {
    if (!t) return;
    Vector3 s = t->localScale();
    t->SetLocalScale({-s.x, s.y, 1});
}
}  // namespace SpawnScale
