#include "platform/render/cpu_blend.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
static_assert(std::endian::native == std::endian::little, "a pixel's bytes are read as blue, green, red, alpha");

// The 256-bit steps are only ever inlined into code built for them, so no call passes one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#define CPU_BLEND_INLINE inline __attribute__((always_inline))

// N pixels at a time, one 16-bit lane a channel (blue, green, red, alpha, blue, ...), one 64-bit
// lane a pixel when its channels are moved about together.
template <int N, class Lanes, class Quads, class Bytes> struct Step {
    // x / 255 rounded down, exact for every product of two bytes.
    static CPU_BLEND_INLINE Lanes Div255(Lanes x) { return (x + 1 + (x >> 8)) >> 8; }
    static CPU_BLEND_INLINE Lanes Load(const uint32_t* p, int count) {
        Bytes b{};
        std::memcpy(&b, p, size_t(count) * 4);
        return __builtin_convertvector(b, Lanes);
    }
    static CPU_BLEND_INLINE void Store(uint32_t* p, Lanes v, int count) {
        Bytes b = __builtin_convertvector(v, Bytes);
        std::memcpy(p, &b, size_t(count) * 4);
    }

    // Each pixel's alpha in all four of its lanes.
    static CPU_BLEND_INLINE Lanes Alpha(Lanes v) {
        if constexpr (N == 2) return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
        else return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    }

    // The renderer's sum, channel by channel: the source tinted, its colour weighted by its alpha,
    // plus the target weighted by what the source leaves. `tint` and `keep` hold one pixel's lanes.
    static CPU_BLEND_INLINE void Run(const uint32_t* s, uint32_t* d, int count, uint64_t tint, uint64_t keep) {
        constexpr uint64_t colour = 0x0000ffffffffffff, opaque = uint64_t(255) << 48;
        Lanes src = Div255(Load(s, count) * Lanes(Quads{} + tint));
        Lanes a = Alpha(src);
        src = Div255(src * Lanes((Quads(a) & colour) | opaque));
        Store(d, (src + Div255((255 - a) * Load(d, count))) & Lanes(Quads{} + keep), count);
    }

    // `rows` rows of `n` pixels, the picture's rows `width` apart, the target's `pitch` apart.
    static CPU_BLEND_INLINE void Rows(const uint32_t* src, int width, uint32_t* dst, int pitch, int n, int rows,
                                      uint64_t tint, uint64_t keep) {
        for (int row = 0; row < rows; row++) {
            const uint32_t* s = src + size_t(row) * size_t(width);
            uint32_t* d = dst + size_t(row) * size_t(pitch);
            int i = 0;
            for (; i + N <= n; i += N) {
                // Clear pixels leave the target as it is; a puff's corners are clear.
                uint32_t any = 0;
                for (int k = 0; k < N; k++) any |= s[i + k];
                if ((any >> 24) != 0) Run(s + i, d + i, N, tint, keep);
            }
            if (i < n) Run(s + i, d + i, n - i, tint, keep);
        }
    }
};

typedef uint16_t Lanes2 __attribute__((vector_size(16)));
typedef uint64_t Quads2 __attribute__((vector_size(16)));
typedef uint8_t Bytes2 __attribute__((vector_size(8)));
using Narrow = Step<2, Lanes2, Quads2, Bytes2>;

#if defined(__x86_64__) && defined(__GNUC__)
typedef uint16_t Lanes4 __attribute__((vector_size(32)));
typedef uint64_t Quads4 __attribute__((vector_size(32)));
typedef uint8_t Bytes4 __attribute__((vector_size(16)));

// Four pixels at a time where the CPU has 256-bit lanes.
__attribute__((target("avx2"))) void WideRows(const uint32_t* src, int width, uint32_t* dst, int pitch, int n, int rows,
                                              uint64_t tint, uint64_t keep) {
    Step<4, Lanes4, Quads4, Bytes4>::Rows(src, width, dst, pitch, n, rows, tint, keep);
}
bool Wide() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#endif
}  // namespace

namespace CpuBlend {
void Tinted(const Pixels& target, Clip clip, const uint32_t* src, int width, int height, int x, int y, Color32 tint) {
    int x0 = std::max({x, clip.x0, 0}), x1 = std::min({x + width, clip.x1, target.width});
    int y0 = std::max({y, clip.y0, 0}), y1 = std::min({y + height, clip.y1, target.height});
    if (x0 >= x1 || y0 >= y1) return;
    const uint64_t lanes = uint64_t(tint.b) | uint64_t(tint.g) << 16 | uint64_t(tint.r) << 32 | uint64_t(tint.a) << 48;
    const uint64_t keep = target.alpha ? ~uint64_t(0) : 0x0000ffffffffffff;
    const uint32_t* s = src + size_t(y0 - y) * size_t(width) + size_t(x0 - x);
    uint32_t* d = target.data + size_t(y0) * size_t(target.pitch) + size_t(x0);
#if defined(__x86_64__) && defined(__GNUC__)
    if (Wide()) return WideRows(s, width, d, target.pitch, x1 - x0, y1 - y0, lanes, keep);
#endif
    Narrow::Rows(s, width, d, target.pitch, x1 - x0, y1 - y0, lanes, keep);
}
}  // namespace CpuBlend
