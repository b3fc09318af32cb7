/*
 * Finds the format and declared size of a picture from its first bytes, without decoding any
 * pixels. ReadImageHeader picks a reader by the leading signature; each reader checks that enough
 * bytes are present before it reads fixed offsets, then passes the size through Sized. The result
 * is only what the header claims.
 */
#include "platform/base/image_header.h"

#include <cstdlib>
#include <cstring>

namespace {
uint32_t Be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Be32(const uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }
uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t Le24(const uint8_t* p) { return Le16(p) | (uint32_t(p[2]) << 16); }
uint32_t Le32(const uint8_t* p) { return Le24(p) | (uint32_t(p[3]) << 24); }

// Takes 64-bit sides so that an unsigned 32-bit field above INT32_MAX is refused here and not
// wrapped to a negative int.
std::optional<ImageHeader> Sized(ImageFormat f, int64_t w, int64_t h) {
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
    return ImageHeader{f, static_cast<int>(w), static_cast<int>(h)};
}

std::optional<ImageHeader> Png(const uint8_t* d, size_t n) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n < 24 || std::memcmp(d, sig, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return std::nullopt;
    return Sized(ImageFormat::Png, Be32(d + 16), Be32(d + 20));
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
std::optional<ImageHeader> Jpeg(const uint8_t* d, size_t n) {
    // Skips the two-byte start marker that ReadImageHeader has already matched.
    size_t pos = 2;
    while (pos < n) {
        if (d[pos] != 0xFF) return std::nullopt;
        while (pos < n && d[pos] == 0xFF) pos++;
        if (pos >= n) return std::nullopt;
        uint8_t m = d[pos++];
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue;  // markers without a length
        // At the end of the image or the start of scan data no frame header has been seen, so the
        // size is unknown.
        if (m == 0xD9 || m == 0xDA || pos + 2 > n) return std::nullopt;
        uint32_t len = Be16(d + pos);
        if (len < 2) return std::nullopt;
        // C4, C8 and CC lie in the same range but do not start a frame.
        bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            // Length (2), precision (1), height (2) and width (2) make 7 bytes, with height before
            // width.
            if (len < 7 || pos + 7 > n) return std::nullopt;
            return Sized(ImageFormat::Jpeg, Be16(d + pos + 5), Be16(d + pos + 3));
        }
        // The length counts its own two bytes: at position 4 with length 16, the next marker is at
        // 20.
        pos += len;
    }
    return std::nullopt;
}

std::optional<ImageHeader> Webp(const uint8_t* d, size_t n) {
    // 30 bytes cover the furthest read of the three variants, which ends at d[29].
    if (n < 30 || std::memcmp(d + 8, "WEBP", 4) != 0) return std::nullopt;
    const uint8_t* chunk = d + 12;
    if (std::memcmp(chunk, "VP8 ", 4) == 0) {
        if (d[23] != 0x9D || d[24] != 0x01 || d[25] != 0x2A) return std::nullopt;
        // The top two bits of each field are a scaling hint, so only 14 bits are size.
        return Sized(ImageFormat::Webp, Le16(d + 26) & 0x3FFF, Le16(d + 28) & 0x3FFF);
    }
    if (std::memcmp(chunk, "VP8L", 4) == 0) {
        if (d[20] != 0x2F) return std::nullopt;
        uint32_t bits = Le32(d + 21);
        // Both sides are stored less one, packed in 14 bits each: 99 and 49 mean 100x50.
        return Sized(ImageFormat::Webp, (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    if (std::memcmp(chunk, "VP8X", 4) == 0) return Sized(ImageFormat::Webp, Le24(d + 24) + 1, Le24(d + 27) + 1);
    return std::nullopt;
}

std::optional<ImageHeader> Bmp(const uint8_t* d, size_t n) {
    if (n < 26) return std::nullopt;
    uint32_t infoSize = Le32(d + 14);
    // The 12-byte info header has 16-bit sides; those of 40 bytes or more have signed 32-bit ones.
    if (infoSize == 12) return Sized(ImageFormat::Bmp, Le16(d + 18), Le16(d + 20));
    if (infoSize < 40) return std::nullopt;
    // A negative height means rows are stored top-down.
    int64_t h = static_cast<int32_t>(Le32(d + 22));
    return Sized(ImageFormat::Bmp, static_cast<int32_t>(Le32(d + 18)), std::llabs(h));
}
}  // namespace

std::optional<ImageHeader> ReadImageHeader(const uint8_t* data, size_t size) {
    // Four bytes are needed for the RIFF comparison below.
    if (!data || size < 4) return std::nullopt;
    if (data[0] == 0x89 && data[1] == 'P') return Png(data, size);
    if (data[0] == 0xFF && data[1] == 0xD8) return Jpeg(data, size);
    if (std::memcmp(data, "RIFF", 4) == 0) return Webp(data, size);
    if (data[0] == 'B' && data[1] == 'M') return Bmp(data, size);
    return std::nullopt;
}
