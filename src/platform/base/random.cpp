/*
 * Serves random numbers from two Mersenne Twister streams, one for gameplay and one for
 * identifiers. The gameplay stream starts from device entropy until InitState seeds it; the
 * identifier stream does not exist before that call.
 */
#include "platform/base/random.h"

#include <optional>

namespace Random {
namespace {
std::mt19937& Gen() {
    static std::mt19937 gen(std::random_device{}());
    return gen;
}
// Identifiers draw from a stream of their own, so naming things never shifts the gameplay draws.
std::optional<std::mt19937_64>& IdGen() {
    static std::optional<std::mt19937_64> gen;
    return gen;
}
}  // namespace
void InitState(uint64_t seed) {
    // Folds both halves into the 32-bit seed, so the high bits count too.
    Gen().seed(static_cast<uint32_t>(seed ^ (seed >> 32)));
    IdGen().emplace(seed ^ 0x9e3779b97f4a7c15ull);
}
bool FillIdBytes(uint8_t* out, size_t n) {
    auto& gen = IdGen();
    if (!gen) return false;
    // Each byte uses up one whole draw and keeps its top 8 bits.
    for (size_t i = 0; i < n; i++) out[i] = static_cast<uint8_t>((*gen)() >> 56);
    return true;
}
std::mt19937& Engine() { return Gen(); }
float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Gen()) ; }
float Range(float min, float max) {
    if (max < min) std::swap(min, max);
    return min + (max - min) * Value();
}
int Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes its upper bound, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(Gen());
}
Vector2 OnUnitCircle() {
    float a = Range(0.0f, 2.0f * Mathf::PI);
    return {std::cos(a), std::sin(a)};
}
// The square root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, which
// encloses a quarter of the disc.
Vector2 InsideUnitCircle() { return OnUnitCircle() * std::sqrt(Value()); }
}  // namespace Random
