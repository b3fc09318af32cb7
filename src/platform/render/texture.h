#pragma once
// Textures: pictures kept as pixels the game can read and write, uploaded to the render target when
// applied. Pixel (0, 0) is the bottom-left corner, so pixel rows grow upward with world y.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/image.h"
#include "platform/base/math.h"

struct SDL_Texture;

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };
// The layout the game asked for. Pixels are kept as 8-bit RGBA whatever the label says; the label
// lets content checks warn about pictures that were made in another layout.
enum class TextureFormat { RGBA32, ARGB32 };

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(Color c) : r(c.R8()), g(c.G8()), b(c.B8()), a(c.A8()) {}
    operator Color() const { return Color::FromBytes(r, g, b, a); }
    bool operator==(const Color32&) const = default;
};

class Texture {
public:
    // Transparent black pixels.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    explicit Texture(Image image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    static std::shared_ptr<Texture> FromImage(Image image);
    // A picture a camera draws into (camera.h targetTexture): it lives on the render target only,
    // so its pixels here stay transparent and drawing it shows what the camera drew last.
    static std::shared_ptr<Texture> RenderTarget(int width, int height);
    bool isRenderTarget() const { return renderTarget_; }
    // PNG, JPEG, WEBP or BMP bytes; null (and the reason in `error`) when they do not decode.
    static std::shared_ptr<Texture> Decode(const uint8_t* data, size_t size, std::string* error = nullptr);

    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    TextureFormat format() const { return format_; }
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;
    std::string name;

    // Coordinates outside the picture go through wrapMode (clamp: the nearest edge pixel).
    Color32 GetPixel32(int x, int y) const;
    // A pixel known to lie inside the picture, for loops over the whole of it.
    Color32 GetPixel32Inside(int x, int y) const {
        const uint8_t* p = pixels_.rgba.data() + Offset(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    void SetPixel32(int x, int y, Color32 c);
    Color GetPixel(int x, int y) const { return GetPixel32(x, y); }
    void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32(c)); }
    // (u, v) in [0, 1] across the picture, v up, blended between the four nearest pixel centres.
    Color GetPixelBilinear(float u, float v) const;
    // Every pixel, bottom row first, each row left to right.
    std::vector<Color32> GetPixels32() const;
    // False (nothing changes) when the count does not match the size.
    bool SetPixels32(const std::vector<Color32>& pixels);
    // Replaces size and content with decoded image bytes; on failure the texture is left as it was.
    bool LoadImage(const uint8_t* data, size_t size, std::string* error = nullptr);
    // Makes the pixel writes since the last Apply visible to drawing.
    void Apply();
    // A private copy of the pixels of the rectangle (x, y, w, h), clipped to the picture, with the
    // same filtering, wrap mode and layout label; the whole picture without a rectangle.
    std::shared_ptr<Texture> Copy() const { return Copy(0, 0, width(), height()); }
    std::shared_ptr<Texture> Copy(int x, int y, int w, int h) const;
    // Counts Apply calls: what is drawn from the texture changes when it does.
    uint64_t appliedCount() const { return appliedCount_; }
    // A new texture of the given size, sampled from this one with `filter`.
    std::shared_ptr<Texture> Scaled(int width, int height, FilterMode filter) const;
    // The picture with rows top to bottom, as PNG encoding wants it.
    const Image& image() const { return pixels_; }

    // The uploaded copy on the current target, made or refreshed when needed; null without a target.
    SDL_Texture* Native();
    // Every pixel fully opaque, as last uploaded: drawn without blending when not faded.
    bool opaque() const { return opaque_; }
    // Names what the uploaded copy shows, unique over the whole run: it changes with every upload,
    // so a picture made from the copy knows when it is out of date.
    uint64_t uploadSerial() const { return uploadSerial_; }

private:
    // Rows are stored top row first; y counts up from the bottom.
    size_t Offset(int x, int y) const {
        return (size_t(pixels_.height - 1 - y) * size_t(pixels_.width) + size_t(x)) * 4;
    }
    size_t Index(int x, int y) const;
    void ReleaseNative();
    Image pixels_;
    TextureFormat format_ = TextureFormat::RGBA32;
    SDL_Texture* native_ = nullptr;
    uint64_t nativeGeneration_ = 0;
    int nativeWidth_ = 0, nativeHeight_ = 0;
    bool applied_ = true;  // false after Apply until the next upload
    uint64_t appliedCount_ = 0;
    uint64_t uploadSerial_ = 0;
    bool opaque_ = false;
    bool renderTarget_ = false;
    FilterMode nativeFilter_ = FilterMode::Bilinear;
};
