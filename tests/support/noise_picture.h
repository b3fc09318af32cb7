#pragma once
// A square picture of random bytes: photo-sized data that does not compress, for records of mods.
#include <cstdint>
#include <random>

#include "platform/base/image.h"

inline Image NoisePicture(std::mt19937& rng, int size) {
    Image img;
    img.width = img.height = size;
    img.rgba.resize(size_t(size) * size_t(size) * 4);
    for (auto& b : img.rgba) b = uint8_t(rng());
    return img;
}
