#include "platform/render/prescaled.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace {
// A budget bounds what is kept (a full-screen copy at 1920 x 1080 is 8 MB), and a count the
// small ones: particles and chips come in every whole-pixel size they shrink through.
constexpr size_t kBudgetBytes = size_t(48) << 20;
constexpr size_t kMostCopies = 4096;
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
    std::vector<uint32_t> pixels;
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

// Over the budget or the count, the least recently drawn quarter of the copies goes at once (the
// one about to be drawn stays), so a full cache costs one sort per many new copies rather than a
// search per copy.
void MakeRoom(Cache& c, size_t more, const Key& keep) {
    if (c.bytes + more <= kBudgetBytes && c.copies.size() < kMostCopies) return;
    std::vector<std::pair<uint64_t, Key>> byAge;
    byAge.reserve(c.copies.size());
    for (auto& [key, copy] : c.copies)
        if (!(key == keep)) byAge.push_back({copy.lastFrame, key});
    std::sort(byAge.begin(), byAge.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t i = 0; i < byAge.size() && (i < byAge.size() / 4 || c.bytes + more > kBudgetBytes); i++)
        Drop(c, c.copies.find(byAge[i].second));
}

// Stretches the part into a picture of its own through the renderer's own scaled blit, so the copy
// holds exactly the pixels that blit would make; `pixels`, when given, gets them too.
SDL_Texture* Stretch(SDL_Renderer* sdl, SDL_Texture* native, const SDL_Rect& src, int width, int height,
                     std::vector<uint32_t>* pixels) {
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
    if (pixels) {
        pixels->resize(size_t(width) * size_t(height));
        if (SDL_RenderReadPixels(sdl, &whole, SDL_PIXELFORMAT_ARGB8888, pixels->data(), width * 4) != 0) pixels->clear();
    }
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetTextureColorMod(native, r, g, b);
    SDL_SetTextureAlphaMod(native, a);
    SDL_SetTextureBlendMode(native, blend);
    return picture;
}
}  // namespace

namespace Prescaled {
Kept Find(Texture& texture, SDL_Texture* native, const SDL_Rect& src, int width, int height) {
    Renderer& r = Renderer::Get();
    if (!r.software() || !r.sdl() || texture.isRenderTarget() || texture.uploadSerial() == 0 ||
        texture.filterMode != FilterMode::Bilinear || width <= 0 || height <= 0 || (src.w == width && src.h == height))
        return {};
    Cache& c = C();
    if (c.generation != r.generation()) NextFrame();
    Key key{texture.uploadSerial(), src.x, src.y, src.w, src.h, width, height};
    auto it = c.copies.find(key);
    if (it == c.copies.end()) {
        // Seen first: only remembered. A long zoom sees a new size for every sprite each frame, so
        // these count against the bound too.
        MakeRoom(c, 0, key);
        c.copies.emplace(key, Copy{nullptr, {}, c.frame, 0});
        return {};
    }
    Copy& copy = it->second;
    auto kept = [&copy] { return Kept{copy.picture, copy.pixels.empty() ? nullptr : copy.pixels.data()}; };
    if (copy.picture || copy.lastFrame == c.frame) {
        copy.lastFrame = c.frame;
        return kept();
    }
    // Seen again in a later frame: kept. Switching targets would lose the clip of a picture being
    // drawn into; the screen keeps its own.
    copy.lastFrame = c.frame;
    if (SDL_GetRenderTarget(r.sdl())) return {};
    // A see-through picture keeps its pixels as well, for blending them on the CPU.
    bool withPixels = !texture.opaque();
    size_t bytes = size_t(width) * size_t(height) * 4 * (withPixels ? 2 : 1);
    if (bytes > kBudgetBytes / 4) return {};
    MakeRoom(c, bytes, key);
    copy.picture = Stretch(r.sdl(), native, src, width, height, withPixels ? &copy.pixels : nullptr);
    if (copy.picture) {
        copy.bytes = bytes;
        c.bytes += bytes;
    }
    return kept();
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
