/*
 * Encodes RGBA pixels to PNG and decodes image files to RGBA, in both directions by way of an SDL
 * surface. Encoding writes through a custom SDL stream into a byte vector, which SavePng then puts
 * on disk. Decoding reads the size from the header first, refuses oversized pictures, and only
 * then runs the decoder for that format; LoadImageFile reads the file and passes its bytes to the
 * same path. Results are built in locals and moved to the caller's object at the end, so a failed
 * call leaves it unchanged.
 */
#include "platform/base/image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <climits>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <memory>

#include "platform/base/image_header.h"

namespace {
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// No picture the game reads comes near this; it keeps a mistaken path from filling memory.
constexpr std::streamoff MaxImageFileBytes = 256LL * 1024 * 1024;

// An SDL stream that appends what is written to a byte vector, so PNGs encode straight to memory.
struct VectorSink {
    // Borrowed from EncodePng, which owns both the vector and this sink for as long as the stream
    // is open.
    std::vector<uint8_t>* bytes;
    size_t pos = 0;
};
// data1 is the stream's free user slot; EncodePng must set it before SDL_image makes its first
// call.
VectorSink& Sink(SDL_RWops* rw) { return *static_cast<VectorSink*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(Sink(rw).bytes->size()); }
// Seeking past the end is allowed: the next write grows the vector and fills the gap with zeros. A
// target below 0 fails with the -1 that SDL_SetError returns.
Sint64 SDLCALL SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    VectorSink& s = Sink(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.pos)
                                                                     : static_cast<Sint64>(s.bytes->size());
    Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before start");
    s.pos = static_cast<size_t>(to);
    return to;
}
// The stream is for writing only, so a read reports zero objects.
size_t SDLCALL SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t SDLCALL SinkWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t num) {
    VectorSink& s = Sink(rw);
    size_t n = size * num;
    // Grows only by the part beyond the end, so a write after seeking back overwrites in place: 6
    // bytes at position 4 of a 10-byte vector need no resize.
    if (s.pos + n > s.bytes->size()) s.bytes->resize(s.pos + n);
    std::memcpy(s.bytes->data() + s.pos, ptr, n);
    s.pos += n;
    // SDL expects the number of objects written here, not the number of bytes.
    return num;
}
// Frees the stream object alone; the bytes must outlive it, as EncodePng still has to move them
// out.
int SDLCALL SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

SDL_Surface* LoadAs(ImageFormat format, SDL_RWops* rw) {
    switch (format) {
        case ImageFormat::Png: return IMG_LoadPNG_RW(rw);
        case ImageFormat::Jpeg: return IMG_LoadJPG_RW(rw);
        case ImageFormat::Webp: return IMG_LoadWEBP_RW(rw);
        case ImageFormat::Bmp: return IMG_LoadBMP_RW(rw);
    }
    return nullptr;
}

// Returns false so that callers can set the message and leave in one statement; error may be null.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}
}  // namespace

bool EncodePng(const Image& image, std::vector<uint8_t>& out) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return false;
    // SDL only reads the pixels here, the cast is for its C signature.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                          image.height, 32, image.width * 4,
                                                          SDL_PIXELFORMAT_RGBA32));
    if (!surface) return false;
    std::vector<uint8_t> bytes;
    VectorSink sink{&bytes};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->hidden.unknown.data1 = &sink;
    // The final 1 makes SDL_image close the stream, which frees rw through SinkClose, so it must
    // not be touched afterwards.
    if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0) return false;
    out = std::move(bytes);
    return true;
}

bool DecodeImage(const uint8_t* data, size_t size, Image& out, std::string* error, int maxPixels) {
    if (!data || size == 0) return Fail(error, "no image bytes");
    // SDL_RWFromConstMem takes the size as an int, so a larger one would not survive the cast
    // below.
    if (size > INT_MAX) return Fail(error, "image file too large");
    auto header = ReadImageHeader(data, size);
    if (!header) return Fail(error, "not a PNG, JPEG, WEBP or BMP image, or its header is broken");
    // The product is taken in 64 bits, since two int sides can overflow an int. With the default
    // limit of 16777216, 4096x4096 passes and 5000x4000 is refused.
    auto tooBig = [&](int64_t w, int64_t h) { return w * h > static_cast<int64_t>(maxPixels); };
    if (tooBig(header->width, header->height))
        return Fail(error, fmt::format("image of {}x{} pixels is over the limit of {} pixels", header->width,
                                       header->height, maxPixels));
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return Fail(error, SDL_GetError());
    SurfacePtr decoded(LoadAs(header->format, rw));
    // The loaders leave the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(rw);
    if (!decoded) return Fail(error, fmt::format("cannot decode image: {}", IMG_GetError()));
    // The decoder may trust other fields than the header read above; check what it made.
    if (tooBig(decoded->w, decoded->h)) return Fail(error, "decoded image is over the pixel limit");
    // Brings palette, 24-bit and other layouts to bytes in R, G, B, A order, whatever the
    // machine's byte order.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Fail(error, fmt::format("cannot convert image: {}", SDL_GetError()));
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    const size_t row = static_cast<size_t>(img.width) * 4;
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because the surface's pitch may include padding, while Image packs its
    // rows tightly.
    for (int y = 0; y < img.height; y++) std::memcpy(img.rgba.data() + y * row, src + y * rgba->pitch, row);
    out = std::move(img);
    return true;
}

bool SavePng(const Image& image, const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!EncodePng(image, bytes)) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test covers opening,
    // writing and flushing.
    return static_cast<bool>(f.flush());
}

bool LoadImageFile(const std::string& path, Image& out, std::string* error) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) return Fail(error, fmt::format("cannot open {}", path));
    // The file was opened at its end, so the position is its length; -1 from a failed tellg is
    // caught below.
    std::streamoff length = f.tellg();
    if (length < 0 || length > MaxImageFileBytes) return Fail(error, fmt::format("{} is too large", path));
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    f.seekg(0);
    if (!f.read(reinterpret_cast<char*>(bytes.data()), length)) return Fail(error, fmt::format("cannot read {}", path));
    return DecodeImage(bytes.data(), bytes.size(), out, error);
}
