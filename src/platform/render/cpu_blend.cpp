#include "platform/render/cpu_blend.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
static_assert(std::endian::native == std::endian::little, "a pixel's bytes are read as blue, green, red, alpha");

// Two pixels, one 16-bit lane a channel: blue, green, red, alpha, blue, green, red, alpha.
typedef uint16_t Lanes __attribute__((vector_size(16)));
typedef uint8_t Bytes __attribute__((vector_size(8)));

// x / 255 rounded down, exact for every product of two bytes.
Lanes Div255(Lanes x) { return (x + 1 + (x >> 8)) >> 8; }

Lanes Load(const uint32_t* p, int count) {
    Bytes b{};
    std::memcpy(&b, p, size_t(count) * 4);
    return __builtin_convertvector(b, Lanes);
}
void Store(uint32_t* p, Lanes v, int count) {
    Bytes b = __builtin_convertvector(v, Bytes);
    std::memcpy(p, &b, size_t(count) * 4);
}

struct Blend {
    Lanes tint, colourOnly, alphaOnly, keep;

    // The renderer's sum, channel by channel: the source tinted, its colour weighted by its alpha,
    // plus the target weighted by what the source leaves.
    void Run(const uint32_t* s, uint32_t* d, int count) const {
        Lanes src = Div255(Load(s, count) * tint);
        Lanes a = __builtin_shufflevector(src, src, 3, 3, 3, 3, 7, 7, 7, 7);
        src = Div255(src * ((a & colourOnly) | alphaOnly));
        Store(d, (src + Div255((255 - a) * Load(d, count))) & keep, count);
    }
};
}  // namespace

namespace CpuBlend {
void Tinted(const Pixels& target, Clip clip, const uint32_t* src, int width, int height, int x, int y, Color32 tint) {
    int x0 = std::max({x, clip.x0, 0}), x1 = std::min({x + width, clip.x1, target.width});
    int y0 = std::max({y, clip.y0, 0}), y1 = std::min({y + height, clip.y1, target.height});
    if (x0 >= x1 || y0 >= y1) return;
    constexpr uint16_t all = 0xffff, byte = 255;
    const uint16_t top = target.alpha ? all : 0;
    const Blend blend{{tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a},
                      {all, all, all, 0, all, all, all, 0},
                      {0, 0, 0, byte, 0, 0, 0, byte},
                      {all, all, all, top, all, all, all, top}};
    const int n = x1 - x0;
    for (int row = y0; row < y1; row++) {
        const uint32_t* s = src + size_t(row - y) * size_t(width) + size_t(x0 - x);
        uint32_t* d = target.data + size_t(row) * size_t(target.pitch) + size_t(x0);
        int i = 0;
        for (; i + 2 <= n; i += 2) {
            // Clear pixels leave the target as it is; a puff's corners are clear.
            if (((s[i] | s[i + 1]) >> 24) == 0) continue;
            blend.Run(s + i, d + i, 2);
        }
        if (i < n) blend.Run(s + i, d + i, 1);
    }
}
}  // namespace CpuBlend
