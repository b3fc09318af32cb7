#pragma once
// A tinted picture blended 1:1 straight onto pixels that the CPU draws. It gives the same bytes as
// the software renderer's own tinted blend, which goes one channel at a time with a division for
// each. A blast draws dozens of puffs, each tinted by its age, and a chain of blasts a couple of
// thousand a frame; this takes two pixels a step instead, four where the CPU has 256-bit lanes.
#include <cstdint>

#include "platform/render/texture.h"

namespace CpuBlend {
// 0xAARRGGBB pixels, `pitch` of them from one row to the next. A target without alpha keeps its
// top byte zero.
struct Pixels {
    uint32_t* data = nullptr;
    int pitch = 0, width = 0, height = 0;
    bool alpha = true;
};
// Target pixels the drawing may touch: x0 <= x < x1, y0 <= y < y1.
struct Clip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The packed width x height picture `src` (0xAARRGGBB, straight alpha) with its top-left at
// (x, y), its colour and alpha multiplied by `tint`, blended over the target inside the clip.
void Tinted(const Pixels& target, Clip clip, const uint32_t* src, int width, int height, int x, int y, Color32 tint);
}  // namespace CpuBlend
