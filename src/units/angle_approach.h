#pragma once
// The turn shared by balance and arms: from the current rotation toward a goal the short way
// round, covering a share t (clamped to 0..1) of the remaining angle.
#include <cmath>

#include "platform/base/math.h"

namespace AngleApproach {
// The signed remaining angle in (-180, 180].
inline float ShortDelta(float current, float goal) {
    float d = goal - current;
    d -= 360.0f * std::floor(d / 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// Within this many degrees of its goal and turning slower than this many degrees a second, a part
// counts as settled: its motor leaves it alone so the body can fall asleep.
inline constexpr float kSettledAngle = 0.5f, kSettledTurn = 2.0f;
inline bool Settled(float current, float goal, float angularVelocity) {
    return std::fabs(ShortDelta(current, goal)) <= kSettledAngle && std::fabs(angularVelocity) <= kSettledTurn;
}
// The rotation to move to this step.
inline float Step(float current, float goal, float t) { return current + ShortDelta(current, goal) * Mathf::Clamp01(t); }
}  // namespace AngleApproach
