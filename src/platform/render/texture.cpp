/*
 * Keeps a picture's pixels in memory and mirrors them lazily in an SDL texture. Reads and writes
 * touch the memory copy alone; Apply merely marks it as changed, and the next Native call does the
 * upload. Native also rebuilds the SDL texture when the renderer's generation or the picture's
 * size has changed. Coordinates count from the bottom while rows are stored from the top, so pixel
 * access goes through Offset, directly or by way of Index.
 */
#include "platform/render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/log.h"
#include "platform/render/renderer.h"

namespace {
int WrapCoord(int v, int size, WrapMode mode) {
    // C++ remainders keep the sign, hence the second step: with size 4, -1 gives -1, then 3, and 5
    // gives 1. Clamping would give 0 and 3.
    if (mode == WrapMode::Repeat) return ((v % size) + size) % size;
    return v < 0 ? 0 : (v >= size ? size - 1 : v);
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format) : format_(format) {
    // A picture is at least 1x1, so wrapping never divides by zero and there is always an edge
    // pixel to clamp to.
    pixels_.width = std::max(width, 1);
    pixels_.height = std::max(height, 1);
    pixels_.rgba.assign(size_t(pixels_.width) * size_t(pixels_.height) * 4, 0);
}

Texture::Texture(Image image) : pixels_(std::move(image)) {
    // Pixel access trusts the buffer to match the size, so a mismatch is replaced here rather than
    // read out of bounds later.
    if (pixels_.width <= 0 || pixels_.height <= 0 ||
        pixels_.rgba.size() != size_t(pixels_.width) * size_t(pixels_.height) * 4) {
        Log::Error("texture made from an empty or broken image: using one transparent pixel");
        pixels_ = Image{1, 1, std::vector<uint8_t>(4, 0)};
    }
}

Texture::~Texture() { ReleaseNative(); }

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format) {
    return std::make_shared<Texture>(width, height, format);
}

std::shared_ptr<Texture> Texture::FromImage(Image image) { return std::make_shared<Texture>(std::move(image)); }

std::shared_ptr<Texture> Texture::RenderTarget(int width, int height) {
    auto t = std::make_shared<Texture>(width, height);
    t->renderTarget_ = true;
    return t;
}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* data, size_t size, std::string* error) {
    Image img;
    if (!DecodeImage(data, size, img, error)) return nullptr;
    return FromImage(std::move(img));
}

size_t Texture::Index(int x, int y) const {
    x = WrapCoord(x, pixels_.width, wrapMode);
    y = WrapCoord(y, pixels_.height, wrapMode);
    return Offset(x, y);
}

Color32 Texture::GetPixel32(int x, int y) const {
    const uint8_t* p = pixels_.rgba.data() + Index(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel32(int x, int y, Color32 c) {
    uint8_t* p = pixels_.rgba.data() + Index(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Color Texture::GetPixelBilinear(float u, float v) const {
    // Pixel centres lie at half steps, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5, an
    // even mix of columns 1 and 2. At u = 0, fx is -0.5 and x0 is -1, which wrapMode turns into
    // column 0 (Clamp) or column 3 (Repeat).
    float fx = u * float(pixels_.width) - 0.5f, fy = v * float(pixels_.height) - 0.5f;
    // A plain cast would round -0.5 to 0 and leave a negative blend factor.
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(bottom, top, ty);
}

std::vector<Color32> Texture::GetPixels32() const {
    std::vector<Color32> out;
    out.reserve(size_t(pixels_.width) * size_t(pixels_.height));
    for (int y = 0; y < pixels_.height; y++)
        for (int x = 0; x < pixels_.width; x++) out.push_back(GetPixel32(x, y));
    return out;
}

bool Texture::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != size_t(pixels_.width) * size_t(pixels_.height)) {
        Log::Errorf("{} pixels given for a texture of {}x{}", pixels.size(), pixels_.width, pixels_.height);
        return false;
    }
    size_t i = 0;
    for (int y = 0; y < pixels_.height; y++)
        for (int x = 0; x < pixels_.width; x++) SetPixel32(x, y, pixels[i++]);
    return true;
}

bool Texture::LoadImage(const uint8_t* data, size_t size, std::string* error) {
    Image img;
    // Decoding into a local image is what leaves the texture untouched on failure.
    if (!DecodeImage(data, size, img, error)) return false;
    pixels_ = std::move(img);
    format_ = TextureFormat::RGBA32;
    Apply();
    return true;
}

void Texture::Apply() {
    // Several calls before the next draw cost one upload, though appliedCount_ rises with each.
    applied_ = false;
    appliedCount_++;
}

std::shared_ptr<Texture> Texture::Copy(int x, int y, int w, int h) const {
    // Both edges are clamped, so the part outside is cut off rather than shifted: in a width of
    // 10, x = -2 with w = 5 yields columns 0 to 2. A rectangle wholly outside leaves x0 == x1 or
    // y0 == y1, copies nothing and returns a single transparent pixel.
    int x0 = std::clamp(x, 0, width()), y0 = std::clamp(y, 0, height());
    int x1 = std::clamp(x + w, x0, width()), y1 = std::clamp(y + h, y0, height());
    auto out = Create(std::max(x1 - x0, 1), std::max(y1 - y0, 1), format_);
    out->filterMode = filterMode;
    out->wrapMode = wrapMode;
    out->name = name;
    // Row by row: a blast in a crowd copies hundreds of body-part pictures at once.
    const size_t rowBytes = size_t(x1 - x0) * 4;
    for (int py = y0; py < y1 && rowBytes; py++)
        std::memcpy(out->pixels_.rgba.data() + out->Offset(0, py - y0), pixels_.rgba.data() + Offset(x0, py), rowBytes);
    return out;
}

std::shared_ptr<Texture> Texture::Scaled(int w, int h, FilterMode filter) const {
    auto out = Create(w, h, format_);
    out->filterMode = filter;
    out->wrapMode = wrapMode;
    for (int y = 0; y < out->height(); y++)
        for (int x = 0; x < out->width(); x++) {
            // Samples at the centre of each new pixel. From 4 columns to 2, x = 0 has u = 0.25:
            // Point takes column 1, Bilinear mixes columns 0 and 1 evenly.
            float u = (float(x) + 0.5f) / float(out->width()), v = (float(y) + 0.5f) / float(out->height());
            if (filter == FilterMode::Bilinear) out->SetPixel(x, y, GetPixelBilinear(u, v));
            else out->SetPixel32(x, y, GetPixel32(int(u * float(width())), int(v * float(height()))));
        }
    return out;
}

void Texture::ReleaseNative() {
    // A texture of a closed target went away with it.
    if (native_ && nativeGeneration_ == Renderer::Get().generation()) SDL_DestroyTexture(native_);
    // Cleared in either case, so a stale pointer is neither used nor destroyed again.
    native_ = nullptr;
}

SDL_Texture* Texture::Native() {
    Renderer& r = Renderer::Get();
    if (!r.ready()) return nullptr;
    // An SDL texture belongs to one renderer and has a fixed size, so a new target or a LoadImage
    // of another size calls for a new one.
    bool fresh = native_ && nativeGeneration_ == r.generation() && nativeWidth_ == pixels_.width &&
                 nativeHeight_ == pixels_.height;
    if (!fresh) {
        ReleaseNative();
        native_ = SDL_CreateTexture(r.sdl(), SDL_PIXELFORMAT_ARGB8888,
                                    renderTarget_ ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, pixels_.width,
                                    pixels_.height);
        if (!native_) {
            Log::Errorf("cannot upload a texture of {}x{}: {}", pixels_.width, pixels_.height, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
        nativeGeneration_ = r.generation();
        nativeWidth_ = pixels_.width;
        nativeHeight_ = pixels_.height;
        // For ordinary textures this becomes false, so a rebuilt texture is filled again even
        // without a new Apply.
        applied_ = renderTarget_;  // nothing to upload: the camera fills it
        // Deliberately the opposite of the wanted filter, so that the comparison below sets the
        // scale mode on each new texture.
        nativeFilter_ = filterMode == FilterMode::Point ? FilterMode::Bilinear : FilterMode::Point;
    }
    if (!applied_) {
        std::vector<uint8_t> argb(pixels_.rgba.size());
        SDL_ConvertPixels(pixels_.width, pixels_.height, SDL_PIXELFORMAT_RGBA32, pixels_.rgba.data(),
                          pixels_.width * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), pixels_.width * 4);
        SDL_UpdateTexture(native_, nullptr, argb.data(), pixels_.width * 4);
        static uint64_t uploads = 0;
        // The counter is shared by all textures and starts at 1; a serial of 0 means nothing was
        // uploaded, as for render targets.
        uploadSerial_ = ++uploads;
        applied_ = true;
        opaque_ = true;
        // Index 3 is the first alpha byte; the scan ends at the first one below 255.
        for (size_t i = 3; i < pixels_.rgba.size() && opaque_; i += 4) opaque_ = pixels_.rgba[i] == 255;
    }
    // Checked apart from the upload, so a changed filterMode takes effect without Apply.
    if (nativeFilter_ != filterMode) {
        SDL_SetTextureScaleMode(native_, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        nativeFilter_ = filterMode;
    }
    return native_;
}
