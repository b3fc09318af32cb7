#pragma once
// Pictures as plain RGBA pixels, PNG encoding and decoding of image files (through SDL2_image).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Rows top to bottom, 4 bytes per pixel in R, G, B, A order.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// False when the image is empty or its pixel buffer does not match its size.
bool EncodePng(const Image& image, std::vector<uint8_t>& out);
// Decodes a PNG, JPEG, WEBP or BMP file held in memory. A picture whose header declares more than
// `maxPixels` pixels is refused before it is decoded; other formats and broken bytes fail cleanly.
// `out` is left untouched on failure and `error`, when given, says why.
bool DecodeImage(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr,
                 int maxPixels = 4096 * 4096);
bool SavePng(const Image& image, const std::string& path);
bool LoadImageFile(const std::string& path, Image& out, std::string* error = nullptr);
