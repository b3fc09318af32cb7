/*
 * Renders strings through SDL_ttf into textures and shares the results. Get looks a request up in
 * an index and, on a miss, has Render make the picture, stores it and drops the oldest entries
 * beyond the capacity. Measure goes through the same cache whenever the text may take several
 * lines. The list and the index describe the same entries, so whatever changes one must change the
 * other.
 */
#include "platform/render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <list>
#include <map>
#include <tuple>

#include "platform/base/resets.h"

namespace {
struct Key {
    std::string font;
    int size;
    std::string text;
    uint32_t rgba;
    int wrap;
    // Each field that alters the picture has to take part here; one left out would let different
    // requests share an entry.
    bool operator<(const Key& o) const {
        return std::tie(font, size, text, rgba, wrap) < std::tie(o.font, o.size, o.text, o.rgba, o.wrap);
    }
};

struct Cache {
    // Most recently used at the front.
    std::list<std::pair<Key, std::shared_ptr<TextTexture>>> order;
    // The iterators stay valid while other entries are moved, added or removed, which std::list
    // guarantees.
    std::map<Key, decltype(order)::iterator> index;
};
Cache& C() {
    static Cache c;
    return c;
}

std::shared_ptr<TextTexture> Render(const Font& font, int size, const std::string& text, Color32 c, int wrap) {
    auto out = std::make_shared<TextTexture>();
    TTF_Font* face = font.At(size);
    if (!face) return nullptr;
    // Empty text has no texture but keeps the font's line height, and it is still a valid,
    // cacheable result, unlike the null of a failure.
    if (text.empty()) {
        out->height = TTF_FontHeight(face);
        return out;
    }
    // Wrap 0 still breaks at the text's own line breaks.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), SDL_Color{c.r, c.g, c.b, c.a},
                                                    uint32_t(std::max(wrap, 0)));
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    // SDL may pad its rows (pitch can exceed width * 4), while Texture accepts only exactly width
    // * height * 4 bytes, so rows are packed one by one.
    for (int y = 0; y < img.height; y++)
        std::memcpy(img.rgba.data() + size_t(y) * size_t(img.width) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(img.width) * 4);
    SDL_FreeSurface(rgba);
    out->width = img.width;
    out->height = img.height;
    out->texture = Texture::FromImage(std::move(img));
    out->texture->name = "text:" + text;
    return out;
}
}  // namespace

namespace TextCache {
std::shared_ptr<TextTexture> Get(const Font& font, int size, const std::string& text, Color color, int wrapWidth) {
    Color32 c(color);
    // The colour is keyed as its 8-bit channels, so colours that round to the same bytes share a
    // picture: (255, 128, 0, 255) packs to 0xFF8000FF. Negative wrap widths count as 0 for the
    // same reason.
    Key key{font.path(), size, text, uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a,
            std::max(wrapWidth, 0)};
    Cache& cache = C();
    if (auto it = cache.index.find(key); it != cache.index.end()) {
        // Splicing relinks the node without copying it, so the iterator held in the index still
        // points to it.
        cache.order.splice(cache.order.begin(), cache.order, it->second);
        return it->second->second;
    }
    auto made = Render(font, size, text, c, key.wrap);
    // Failures are not stored, so the next request tries again.
    if (!made) return nullptr;
    cache.order.emplace_front(key, made);
    cache.index[key] = cache.order.begin();
    while (cache.order.size() > Capacity) {
        // The index goes first because the key is read from the list node about to be destroyed.
        // Callers that still hold an evicted picture keep it alive through their shared_ptr.
        cache.index.erase(cache.order.back().first);
        cache.order.pop_back();
    }
    return made;
}

Vector2 Measure(const Font& font, int size, const std::string& text, int wrapWidth) {
    if (wrapWidth <= 0 && text.find('\n') == std::string::npos) return font.Measure(size, text);
    // Colour does not affect the size, so white serves for measuring; drawing the text in another
    // colour makes a second entry.
    auto t = Get(font, size, text, Color::white(), wrapWidth);
    return t ? Vector2{float(t->width), float(t->height)} : Vector2{};
}

size_t Count() { return C().order.size(); }

void Clear() {
    C().order.clear();
    C().index.clear();
}
}  // namespace TextCache

namespace {
// Registered during static initialisation, so including the cache in the resets needs no explicit
// call.
[[maybe_unused]] const bool kResetJoined = Resets::Join("text picture cache", [] { TextCache::Clear(); });
}  // namespace
