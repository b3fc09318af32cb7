#pragma once
// The engine's one random source. Deterministic runs seed it, so a seed gives one result.
#include <cstddef>
#include <cstdint>
#include <random>

#include "platform/base/math.h"

namespace Random {
void InitState(uint64_t seed);
// Fills `out` from the identifier stream InitState seeded; false (nothing written) before any
// seed, when identifiers come from the device's own entropy.
bool FillIdBytes(uint8_t* out, size_t n);
std::mt19937& Engine();
// Float in [min, max] (inclusive, like authored ranges).
float Range(float min, float max);
// Int in [min, max) (exclusive upper bound); returns min when max <= min.
int Range(int min, int max);
// Float in [0, 1].
float Value();
Vector2 InsideUnitCircle();
Vector2 OnUnitCircle();
}  // namespace Random
