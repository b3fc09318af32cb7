#include "platform/render/prescaled.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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
// Small pictures (puffs of smoke and fire, chips, sparks) are kept from their first frame, and the
// smaller of them turned too (chips, small props).
constexpr int kSmallPixels = 128 * 128;
constexpr int kSmallTurnedPixels = 64 * 64;

struct Key {
    uint64_t upload;
    int x, y, w, h, width, height;
    int turn, flip;  // the step of the turn (-1: upright, drawn with the blit's own mirroring)
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = std::hash<uint64_t>()(k.upload);
        for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, k.turn, k.flip}) h = h * 1000003u ^ std::hash<int>()(v);
        return h;
    }
};
struct Copy {
    SDL_Texture* picture = nullptr;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
    size_t bytes = 0;
};
struct Cache {
    std::unordered_map<Key, Copy, KeyHash> copies;
    uint64_t frame = 0, generation = 0;
    uint64_t fullFrame = ~uint64_t(0);  // the frame in which no room could be made
    uint64_t made = 0;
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
// search per copy. A copy drawn this frame or the last never goes: a scene that needs more than
// the budget keeps the copies it has and draws the rest as the renderer does, rather than making
// every copy anew each frame. False when no room could be made (then not again this frame).
bool MakeRoom(Cache& c, size_t more, const Key& keep) {
    auto fits = [&] { return c.bytes + more <= kBudgetBytes && c.copies.size() < kMostCopies; };
    if (fits()) return true;
    if (c.fullFrame == c.frame) return false;
    std::vector<std::pair<uint64_t, Key>> byAge;
    byAge.reserve(c.copies.size());
    for (auto& [key, copy] : c.copies)
        if (!(key == keep)) byAge.push_back({copy.lastFrame, key});
    std::sort(byAge.begin(), byAge.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t i = 0; i < byAge.size() && (i < byAge.size() / 4 || c.bytes + more > kBudgetBytes); i++) {
        if (byAge[i].first + 1 >= c.frame) break;
        Drop(c, c.copies.find(byAge[i].second));
    }
    if (fits()) return true;
    c.fullFrame = c.frame;
    return false;
}

// Copies are kept of uploaded, smoothly sampled pictures, on the software renderer only.
bool Keeps(const Texture& texture) {
    Renderer& r = Renderer::Get();
    return r.software() && r.sdl() && !texture.isRenderTarget() && texture.uploadSerial() != 0 &&
           texture.filterMode == FilterMode::Bilinear;
}

Prescaled::Kept Shown(const Copy& copy, bool turned) {
    return {copy.picture, copy.pixels.empty() ? nullptr : copy.pixels.data(), copy.width, copy.height, turned};
}

// Steps in a whole turn, so that a corner of a width x height picture moves at most a pixel from one
// step to the next: the turned copy is never more than half a pixel off.
int TurnSteps(int width, int height) {
    double corner = 0.5 * std::sqrt(double(width) * width + double(height) * height);
    return std::clamp(int(std::ceil(2 * M_PI * corner)), 16, 720);
}
// The nearest of those steps, 0 .. steps - 1.
int StepOf(double degrees, int steps) {
    return int((std::lround(std::remainder(degrees, 360.0) / 360 * steps) % steps + steps) % steps);
}

// Stretches the part into a picture of its own through the renderer's own scaled blit, so the copy
// holds exactly the pixels that blit would make, or `turned` turns and mirrors it too, on a clear
// picture of its turned bounds. The copy's pixels are read back as well when asked.
SDL_Texture* Stretch(SDL_Renderer* sdl, SDL_Texture* native, const SDL_Rect& src, int width, int height, bool turned,
                     double degrees, int flip, Copy& copy, bool withPixels) {
    SDL_ScaleMode mode;
    SDL_GetTextureScaleMode(native, &mode);
    double rad = degrees * M_PI / 180, c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    copy.width = turned ? int(std::ceil(width * c + height * s)) + 2 : width;
    copy.height = turned ? int(std::ceil(width * s + height * c)) + 2 : height;
    SDL_Texture* picture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, copy.width, copy.height);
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
    SDL_Rect whole{0, 0, copy.width, copy.height};
    if (!turned) {
        SDL_RenderCopy(sdl, native, &src, &whole);
    } else {
        Uint8 dr, dg, db, da;
        SDL_GetRenderDrawColor(sdl, &dr, &dg, &db, &da);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        SDL_SetRenderDrawColor(sdl, dr, dg, db, da);
        SDL_FRect at{float(copy.width - width) * 0.5f, float(copy.height - height) * 0.5f, float(width), float(height)};
        SDL_RenderCopyExF(sdl, native, &src, &at, degrees, nullptr, SDL_RendererFlip(flip));
    }
    if (withPixels) {
        copy.pixels.resize(size_t(copy.width) * size_t(copy.height));
        if (SDL_RenderReadPixels(sdl, &whole, SDL_PIXELFORMAT_ARGB8888, copy.pixels.data(), copy.width * 4) != 0)
            copy.pixels.clear();
    }
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetTextureColorMod(native, r, g, b);
    SDL_SetTextureAlphaMod(native, a);
    SDL_SetTextureBlendMode(native, blend);
    return picture;
}
}  // namespace

namespace Prescaled {
double KeptTurn(const Texture& texture, int width, int height, double degrees) {
    if (degrees == 0 || !Keeps(texture) || width * height > kSmallTurnedPixels || width <= 0 || height <= 0)
        return degrees;
    int steps = TurnSteps(width, height);
    return 360.0 * StepOf(degrees, steps) / steps;
}

Kept Find(Texture& texture, SDL_Texture* native, const SDL_Rect& src, int width, int height, double degrees, int flip) {
    Renderer& r = Renderer::Get();
    if (!Keeps(texture) || width <= 0 || height <= 0) return {};
    int turn = -1;
    if (degrees != 0) {
        if (width * height > kSmallTurnedPixels) return {};
        int steps = TurnSteps(width, height);
        turn = StepOf(degrees, steps);
        degrees = 360.0 * turn / steps;
    } else {
        flip = 0;
        if (src.w == width && src.h == height) return {};
    }
    Cache& c = C();
    if (c.generation != r.generation()) NextFrame();
    Key key{texture.uploadSerial(), src.x, src.y, src.w, src.h, width, height, turn, flip};
    auto it = c.copies.find(key);
    if (it == c.copies.end()) {
        if (!MakeRoom(c, 0, key)) return {};
        it = c.copies.emplace(key, Copy{}).first;
        // A large one seen first is only remembered: a long zoom sees a new size for every sprite
        // each frame, so these count against the bound too. A small one is made at once: the
        // renderer's own stretch and turn make scratch copies of it every time anyway, and a blast
        // shows a thousand puffs and chips, each a size or a turn of its own. So every frame that
        // shows a small turned one, drawn every frame or not, shows the same copy.
        if (width * height > kSmallPixels) {
            it->second.lastFrame = c.frame;
            return {};
        }
    } else if (it->second.picture || it->second.lastFrame == c.frame) {
        it->second.lastFrame = c.frame;
        if (!it->second.picture) return {};
        return Shown(it->second, turn >= 0);
    }
    // Kept now. Switching targets would lose the clip of a picture being drawn into; the screen
    // keeps its own.
    Copy& copy = it->second;
    copy.lastFrame = c.frame;
    if (SDL_GetRenderTarget(r.sdl())) return {};
    // A see-through picture keeps its pixels as well, for blending them on the CPU, and so does any
    // turned one, whose corners are clear.
    const bool turned = turn >= 0, withPixels = !texture.opaque() || turned;
    size_t bytes = size_t(width) * size_t(height) * 4 * (withPixels ? 2 : 1);
    if (bytes > kBudgetBytes / 4) return {};
    if (!MakeRoom(c, bytes, key)) return {};
    copy.picture = Stretch(r.sdl(), native, src, width, height, turned, degrees, flip, copy, withPixels);
    if (!copy.picture) return {};
    c.made++;
    copy.bytes = size_t(copy.width) * size_t(copy.height) * 4 * (withPixels ? 2 : 1);
    c.bytes += copy.bytes;
    return Shown(copy, turned);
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

uint64_t CopiesMade() { return C().made; }
}  // namespace Prescaled
