#pragma once
// Checks on screenshots that tests take of the running game.
#include <cstdint>
#include <cstdlib>
#include <set>

#include "platform/base/image.h"

// Distinct colours in a coarse sample: a blank or single-colour frame has one or two.
inline size_t DistinctColours(const Image& img) {
    std::set<uint32_t> colours;
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) {
            const uint8_t* p = &img.rgba[size_t(y * img.width + x) * 4];
            colours.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
        }
    return colours.size();
}

// Share of sampled pixels that differ between two frames of the same size.
inline double Changed(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return 1;
    size_t changed = 0, total = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4 * 13, total++)
        if (std::abs(int(a.rgba[i]) - int(b.rgba[i])) + std::abs(int(a.rgba[i + 1]) - int(b.rgba[i + 1])) +
                std::abs(int(a.rgba[i + 2]) - int(b.rgba[i + 2])) > 24)
            changed++;
    return double(changed) / double(total);
}
