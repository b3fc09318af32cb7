/*
 * Checks PNG encoding, decoding of several formats and reading of sizes from headers alone.
 * Helpers build small pictures, encode them through the code under test or through SDL, and then
 * tests cut, patch or scramble the bytes. Throughout, a refused input must give false, and several
 * tests also require an error text or an output left as it was. The patched offsets follow the
 * published PNG, JPEG, BMP and WebP layouts.
 */
#include "platform/base/image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <fcntl.h>
#include <unistd.h>

#include "platform/base/image_header.h"
#include "support/temp_dir.h"

namespace {
// Every pixel differs and alpha runs through fully clear, half and opaque.
Image Pattern(int w, int h) {
    // Four bytes per pixel in R, G, B, A order, rows packed without padding.
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 37 + y);
            p[1] = static_cast<uint8_t>(y * 53 + x * 3);
            p[2] = static_cast<uint8_t>((x ^ y) * 11);
            // Clear pixels keep their colour: (1, 2) has alpha 0 but colour 39, 109, 33. A codec
            // that multiplies colour by alpha or blanks clear pixels fails the exact comparison.
            p[3] = static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 128 : 255);
        }
    return img;
}

Image Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    Image img{w, h, {}};
    for (int i = 0; i < w * h; i++) img.rgba.insert(img.rgba.end(), {r, g, b, 255});
    return img;
}

// Uses EXPECT because the fatal ASSERT macros work only in functions that return void.
std::vector<uint8_t> Png(const Image& img) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(EncodePng(img, bytes));
    return bytes;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Writes `img` in another format through SDL's own writers, so the decoder meets files it did not make.
std::vector<uint8_t> Encoded(const Image& img, const char* format) {
    TempDir dir;
    std::string path = dir.File("picture");
    // The surface borrows the pixels instead of copying them, so `img` must outlive it, and
    // freeing the surface leaves them alone. The const_cast is there because SDL takes a plain
    // pointer; saving only reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height,
                                                        32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    EXPECT_NE(s, nullptr);
    // Any format other than "jpg" is written as BMP.
    int rc = std::strcmp(format, "jpg") == 0 ? IMG_SaveJPG(s, path.c_str(), 95) : SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    EXPECT_EQ(rc, 0) << SDL_GetError();
    return ReadAll(path);
}

// Writes the highest byte first, as PNG stores its numbers: 100000 becomes 00 01 86 A0. The caller
// must leave room for four bytes at `at`.
void PutBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// The PNG library prints each broken file it meets to stderr; keep the test log readable.
class QuietStderr {
public:
    // Redirects the file descriptor itself, since a C library writes there without passing through
    // std::cerr. The duplicate kept in `saved` is the only way back to the real stderr.
    QuietStderr() : saved(dup(2)) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(null);
    }
    ~QuietStderr() {
        dup2(saved, 2);
        close(saved);
    }

private:
    int saved;
};

// A RIFF/WEBP header with one chunk, enough for the size to be read.
std::vector<uint8_t> WebpHeader(const char* chunk, const std::vector<uint8_t>& payload) {
    // Twelve bytes of file header, four of chunk name and four of chunk size put the payload at
    // 20. Both size fields stay zero, and short payloads are padded to 30 bytes. `chunk` needs
    // four characters, hence the space in "VP8 ".
    std::vector<uint8_t> b(std::max<size_t>(20 + payload.size(), 30), 0);
    std::memcpy(b.data(), "RIFF", 4);
    std::memcpy(b.data() + 8, "WEBP", 4);
    std::memcpy(b.data() + 12, chunk, 4);
    std::copy(payload.begin(), payload.end(), b.begin() + 20);
    return b;
}
}  // namespace

TEST(Image, PngRoundTripKeepsEveryPixel) {
    for (auto [w, h] : {std::pair{1, 1}, {7, 5}, {64, 48}, {3, 200}}) {
        Image img = Pattern(w, h);
        std::vector<uint8_t> bytes = Png(img);
        ASSERT_GT(bytes.size(), 8u);
        // Compares the fixed PNG signature directly, so the output is known to be PNG and not
        // merely something DecodeImage accepts.
        EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8), 0);
        Image back;
        std::string error;
        ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), back, &error)) << error;
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.rgba, img.rgba) << w << "x" << h;
    }
}

TEST(Image, SaveAndLoadFile) {
    TempDir dir;
    Image img = Pattern(9, 4);
    ASSERT_TRUE(SavePng(img, dir.File("shot.png")));
    Image back;
    std::string error;
    ASSERT_TRUE(LoadImageFile(dir.File("shot.png"), back, &error)) << error;
    EXPECT_EQ(back.rgba, img.rgba);

    EXPECT_FALSE(LoadImageFile(dir.File("missing.png"), back, &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    // Saving does not create folders on the way.
    EXPECT_FALSE(SavePng(img, dir.File("no-such-folder/shot.png")));
}

TEST(Image, EncodeRefusesMalformedImages) {
    // Filled beforehand so that an encoder which clears or partly writes its output before
    // refusing is noticed.
    std::vector<uint8_t> out = {1, 2, 3};
    Image wrongSize = Pattern(4, 4);
    wrongSize.rgba.pop_back();
    for (const Image& img : {Image{}, Image{0, 3, {}}, Image{-1, 1, {0, 0, 0, 0}}, wrongSize}) {
        EXPECT_FALSE(EncodePng(img, out));
        EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
    }
}

TEST(Image, DecodesJpegAndBmp) {
    Image solid = Solid(16, 8, 200, 40, 90);
    std::vector<uint8_t> jpg = Encoded(solid, "jpg");
    Image back;
    std::string error;
    ASSERT_TRUE(DecodeImage(jpg.data(), jpg.size(), back, &error)) << error;
    ASSERT_EQ(back.width, 16);
    ASSERT_EQ(back.height, 8);
    for (size_t i = 0; i < back.rgba.size(); i++)
        ASSERT_NEAR(back.rgba[i], solid.rgba[i], 4) << "byte " << i;  // lossy, but a flat colour survives

    // BMP loses nothing, so here colour and alpha must come back exactly.
    Image img = Pattern(5, 3);
    std::vector<uint8_t> bmp = Encoded(img, "bmp");
    ASSERT_TRUE(DecodeImage(bmp.data(), bmp.size(), back, &error)) << error;
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, img.rgba);
}

TEST(ImageHeader, ReadsTheDeclaredSize) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        ImageFormat format;
        int w, h;
    };
    // The WebP sizes worked out: lossy 40 01 is 0x0140 = 320 and F0 00 is 240. In the lossless
    // bytes 63 40 0C 00, low byte first, the low 14 bits are 99 and the next 14 are 49, each one
    // less than the size. Extended FF 0F 00 is 4095, so 4096.
    const Case cases[] = {
        {"png", Png(Pattern(300, 2)), ImageFormat::Png, 300, 2},
        {"jpeg", Encoded(Solid(33, 17, 1, 2, 3), "jpg"), ImageFormat::Jpeg, 33, 17},
        {"bmp", Encoded(Solid(6, 9, 1, 2, 3), "bmp"), ImageFormat::Bmp, 6, 9},
        // Lossy: frame tag, start code, 14-bit sizes.
        {"webp lossy", WebpHeader("VP8 ", {0, 0, 0, 0x9D, 0x01, 0x2A, 0x40, 0x01, 0xF0, 0x00}), ImageFormat::Webp, 320,
         240},
        // Lossless: signature, then width-1 and height-1 in 14 bits each (100 x 50).
        {"webp lossless", WebpHeader("VP8L", {0x2F, 0x63, 0x40, 0x0C, 0x00}), ImageFormat::Webp, 100, 50},
        // Extended: flags, then 24-bit width-1 and height-1 (4096 x 2).
        {"webp extended", WebpHeader("VP8X", {0, 0, 0, 0, 0xFF, 0x0F, 0x00, 0x01, 0x00, 0x00}), ImageFormat::Webp,
         4096, 2},
    };
    for (const Case& c : cases) {
        auto h = ReadImageHeader(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(h.has_value()) << c.what;
        EXPECT_EQ(h->format, c.format) << c.what;
        EXPECT_EQ(h->width, c.w) << c.what;
        EXPECT_EQ(h->height, c.h) << c.what;
    }

    // Cut anywhere inside the size fields, no header is read.
    std::vector<uint8_t> png = Png(Pattern(2, 2));
    // PNG keeps the width in bytes 16 to 19 and the height in 20 to 23, so 24 bytes are the least
    // that will do.
    for (size_t n = 0; n < 24; n++) EXPECT_FALSE(ReadImageHeader(png.data(), n).has_value()) << n;
    std::vector<uint8_t> zero = png;
    // A width of zero is refused even though the header is complete.
    PutBe32(zero, 16, 0);
    EXPECT_FALSE(ReadImageHeader(zero.data(), zero.size()).has_value());
}

TEST(Image, RefusesHugeDeclaredSizesBeforeDecoding) {
    std::vector<uint8_t> png = Png(Pattern(7, 5));
    Image out = Pattern(1, 1);
    const Image before = out;
    std::string error;

    // The limit counts pixels and is inclusive: 7 x 5 = 35 is refused at 34 and accepted at 35.
    EXPECT_FALSE(DecodeImage(png.data(), png.size(), out, &error, 34));
    EXPECT_NE(error.find("limit"), std::string::npos) << error;
    EXPECT_TRUE(DecodeImage(png.data(), png.size(), out, &error, 35)) << error;

    // Huge sizes in the header, with nothing behind them: refused, untouched output.
    out = before;
    std::vector<uint8_t> hugePng = png;
    // The chunk's checksum is left stale, so the size must be refused before the checksum is
    // looked at, or the error would not name the limit.
    PutBe32(hugePng, 16, 100000);
    PutBe32(hugePng, 20, 100000);
    std::vector<uint8_t> hugeJpeg = Encoded(Solid(8, 8, 9, 9, 9), "jpg");
    // Looks for the baseline frame marker FF C0. After it come two bytes of length, one of
    // precision, then height and width in two bytes each, so filling offsets 5 to 8 declares 65535
    // x 65535. The loop bound keeps those offsets inside the buffer.
    for (size_t i = 2; i + 9 < hugeJpeg.size(); i++)
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {
            hugeJpeg[i + 5] = hugeJpeg[i + 6] = hugeJpeg[i + 7] = hugeJpeg[i + 8] = 0xFF;
            break;
        }
    std::vector<uint8_t> hugeBmp = Encoded(Solid(2, 2, 1, 1, 1), "bmp");
    // The width is four bytes from offset 18, lowest first, so this sets its top byte: 2 becomes
    // 0x7F000002.
    hugeBmp[21] = 0x7F;  // width ~ 2^31
    for (const auto& bytes : {hugePng, hugeJpeg, hugeBmp}) {
        // Cleared each round so that a message from the previous format cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(DecodeImage(bytes.data(), bytes.size(), out, &error));
        EXPECT_NE(error.find("limit"), std::string::npos) << error;
        EXPECT_EQ(out.rgba, before.rgba);
    }
}

TEST(Image, HostileBytesFailCleanly) {
    QuietStderr quiet;
    // A fixed seed makes a failing trial repeatable, and the standard defines the numbers mt19937
    // yields, so they are the same on every platform.
    std::mt19937 rng(1234);
    std::vector<uint8_t> png = Png(Pattern(40, 30));
    Image out;
    std::string error;

    // Every cut short of the image data's end fails.
    for (size_t n = 0; n + 12 < png.size(); n++) {
        error.clear();
        EXPECT_FALSE(DecodeImage(png.data(), n, out, &error)) << "cut at " << n;
        EXPECT_FALSE(error.empty());
    }

    // Damaged bodies behind a valid header either fail or give a picture of the declared size.
    for (int trial = 0; trial < 300; trial++) {
        std::vector<uint8_t> bytes = png;
        // Changes one to eight bytes from offset 33 on: 8 of signature plus 25 of header chunk
        // come before it, so the declared 40 x 30 stays intact.
        for (int k = 0; k < 1 + trial % 8; k++) bytes[33 + rng() % (bytes.size() - 33)] = static_cast<uint8_t>(rng());
        Image img;
        if (DecodeImage(bytes.data(), bytes.size(), img)) {
            EXPECT_EQ(img.width, 40);
            EXPECT_EQ(img.height, 30);
            EXPECT_EQ(img.rgba.size(), 40u * 30u * 4u);
        }
    }

    // Random bytes, also behind each format's signature, never decode to anything.
    const std::vector<std::vector<uint8_t>> prefixes = {
        {}, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, {0xFF, 0xD8, 0xFF}, {'B', 'M'},
        {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'E', 'B', 'P'}, {'G', 'I', 'F', '8', '9', 'a'}};
    for (const auto& prefix : prefixes)
        for (int trial = 0; trial < 200; trial++) {
            std::vector<uint8_t> bytes = prefix;
            // May be 0, so a bare signature and an entirely empty input can come up as well.
            size_t n = rng() % 400;
            for (size_t i = 0; i < n; i++) bytes.push_back(static_cast<uint8_t>(rng()));
            Image img;
            EXPECT_FALSE(DecodeImage(bytes.data(), bytes.size(), img, &error));
        }
    // A null pointer must be refused even when the length claims there is data.
    EXPECT_FALSE(DecodeImage(nullptr, 10, out, &error));
}
