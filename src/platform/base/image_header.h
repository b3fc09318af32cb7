#pragma once
// The format and size an image file declares, read from its first bytes without decoding, so a
// hostile file cannot make the decoder allocate for a huge picture.
#include <cstddef>
#include <cstdint>
#include <optional>

enum class ImageFormat { Png, Jpeg, Webp, Bmp };

struct ImageHeader {
    ImageFormat format;
    int width = 0;
    int height = 0;
};

// Nothing when the bytes are not one of the formats above or the header is cut short or declares
// a zero or negative size.
std::optional<ImageHeader> ReadImageHeader(const uint8_t* data, size_t size);
