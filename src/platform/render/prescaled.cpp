#include "platform/render/prescaled.h"

#include <SDL.h>

#include <unordered_map>

#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace {
// Copies this small gain little over the stretch; a budget bounds the rest (a full-screen copy at
// 1920 x 1080 is 8 MB).
constexpr int kLeastPixels = 32 * 32;
constexpr size_t kBudgetBytes = size_t(48) << 20;
constexpr uint64_t kIdleFrames = 120;

struct Key {
    uint64_t upload;
    int x, y, w, h, width, height;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = std::hash<uint64_t>()(k.upload);
        for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003u ^ std::hash<int>()(v);
        return h;
    }
};
struct Copy {
    SDL_Texture* picture = nullptr;
    uint64_t lastFrame = 0;
    size_t bytes = 0;
};
struct Cache {
    std::unordered_map<Key, Copy, KeyHash> copies;
    uint64_t frame = 0, generation = 0;
    size_t bytes = 0;
};
Cache& C() {
    static Cache c;
    return c;
}

void Drop(Cache& c, std::unordered_map<Key, Copy, KeyHash>::iterator it) {
    if (it->second.picture) SDL_DestroyTexture(it->second.picture);
    c.bytes -= it->second.bytes;
    c.copies.erase(it);
}

// The least recently drawn copies go until `more` bytes fit the budget.
void MakeRoom(Cache& c, size_t more) {
    while (c.bytes + more > kBudgetBytes) {
        auto oldest = c.copies.end();
        for (auto it = c.copies.begin(); it != c.copies.end(); ++it)
            if (it->second.picture && (oldest == c.copies.end() || it->second.lastFrame < oldest->second.lastFrame))
                oldest = it;
        if (oldest == c.copies.end()) return;
        Drop(c, oldest);
    }
}

// Stretches the part into a picture of its own through the renderer's own scaled blit, so the copy
// holds exactly the pixels that blit would make.
SDL_Texture* Stretch(SDL_Renderer* sdl, SDL_Texture* native, const SDL_Rect& src, int width, int height) {
    SDL_ScaleMode mode;
    SDL_GetTextureScaleMode(native, &mode);
    SDL_Texture* picture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!picture) return nullptr;
    SDL_SetTextureScaleMode(picture, mode);
    Uint8 r, g, b, a;
    SDL_BlendMode blend;
    SDL_GetTextureColorMod(native, &r, &g, &b);
    SDL_GetTextureAlphaMod(native, &a);
    SDL_GetTextureBlendMode(native, &blend);
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(sdl, picture);
    SDL_Rect whole{0, 0, width, height};
    SDL_RenderCopy(sdl, native, &src, &whole);
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetTextureColorMod(native, r, g, b);
    SDL_SetTextureAlphaMod(native, a);
    SDL_SetTextureBlendMode(native, blend);
    return picture;
}
}  // namespace

namespace Prescaled {
SDL_Texture* Find(Texture& texture, SDL_Texture* native, const SDL_Rect& src, int width, int height) {
    Renderer& r = Renderer::Get();
    if (!r.software() || !r.sdl() || texture.isRenderTarget() || texture.uploadSerial() == 0 ||
        texture.filterMode != FilterMode::Bilinear || width * height < kLeastPixels || (src.w == width && src.h == height))
        return nullptr;
    Cache& c = C();
    if (c.generation != r.generation()) NextFrame();
    Key key{texture.uploadSerial(), src.x, src.y, src.w, src.h, width, height};
    auto [it, fresh] = c.copies.try_emplace(key);
    Copy& copy = it->second;
    // Seen first this frame: only remembered. Seen again in a later frame: kept.
    if (fresh || (!copy.picture && copy.lastFrame == c.frame)) {
        copy.lastFrame = c.frame;
        return nullptr;
    }
    copy.lastFrame = c.frame;
    if (copy.picture) return copy.picture;
    // Switching targets would lose the clip of a picture being drawn into; the screen keeps its own.
    if (SDL_GetRenderTarget(r.sdl())) return nullptr;
    size_t bytes = size_t(width) * size_t(height) * 4;
    if (bytes > kBudgetBytes / 4) return nullptr;
    MakeRoom(c, bytes);
    copy.picture = Stretch(r.sdl(), native, src, width, height);
    if (copy.picture) {
        copy.bytes = bytes;
        c.bytes += bytes;
    }
    return copy.picture;
}

void NextFrame() {
    Cache& c = C();
    Renderer& r = Renderer::Get();
    if (c.generation != r.generation()) {
        // The pictures went with the closed target.
        c.copies.clear();
        c.bytes = 0;
        c.generation = r.generation();
    }
    c.frame++;
    if (c.frame % 30 != 0) return;
    for (auto it = c.copies.begin(); it != c.copies.end();) {
        auto next = std::next(it);
        if (c.frame - it->second.lastFrame > kIdleFrames) Drop(c, it);
        it = next;
    }
}

size_t BytesHeld() { return C().bytes; }
}  // namespace Prescaled
