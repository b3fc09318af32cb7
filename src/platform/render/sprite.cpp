/*
 * Turns SVG and PNG art into sprites, caches them by name, and works out the rectangles that
 * sliced and tiled drawing need. Sprites::Load checks the cache, finds the path and hands it to
 * LoadFile, which reads the sidecar settings first, then rasterises or decodes the picture and
 * builds the result with Sprite::Create. Failures travel up as false or null with the reason in an
 * optional error string. The reflect codec loads through the same cache, so values naming the same
 * sprite share one object until ClearCache, which is also registered as a reset.
 */
#include "platform/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/assets/json_asset.h"
#include "platform/assets/resources.h"
#include "platform/base/log.h"
#include "platform/base/resets.h"
#include "platform/base/text.h"
#include "platform/base/xml.h"

namespace {
struct SpriteSettings {
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = Sprites::DefaultPixelsPerUnit;
    SpriteBorder border;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    float svgScale = Sprites::SvgRasterScale;
};

// Lets a failing path end in a single return statement; a null error pointer means the caller does
// not want the reason.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}
SpritePtr NoSprite(std::string* error, std::string message) {
    Fail(error, std::move(message));
    return nullptr;
}

// Reads "<stem>.sprite.json" beside the picture when there is one.
bool ReadSidecar(const std::string& picturePath, SpriteSettings& s, std::string* error) {
    std::filesystem::path p(picturePath);
    std::string side = (p.parent_path() / (p.stem().string() + ".sprite.json")).generic_string();
    auto text = Resources::ReadText(side);
    // A picture without a sidecar is normal: the defaults stay and loading goes on. Only a sidecar
    // that is present but bad makes the load fail.
    if (!text) return true;
    auto number = [&](const Json& v) {
        float f = 0;
        // Thrown so that the one catch below turns range errors, short arrays and wrong JSON types
        // alike into a message that names the sidecar.
        if (!reflect::ToAuthoredFloat(v, f)) throw std::invalid_argument(reflect::AuthoredFloatRange);
        return f;
    };
    try {
        Json j = ParseBoundedJson(*text);
        if (!j.is_object()) return Fail(error, side + ": expected an object");
        if (auto it = j.find("pivot"); it != j.end()) s.pivot = {number(it->at(0)), number(it->at(1))};
        if (auto it = j.find("pixelsPerUnit"); it != j.end()) s.pixelsPerUnit = number(*it);
        if (auto it = j.find("svgScale"); it != j.end()) s.svgScale = number(*it);
        if (auto it = j.find("border"); it != j.end())
            s.border = {number(it->at(0)), number(it->at(1)), number(it->at(2)), number(it->at(3))};
        if (auto it = j.find("filter"); it != j.end())
            s.filter = EqualsIgnoreCase(it->get<std::string>(), "point") ? FilterMode::Point : FilterMode::Bilinear;
        if (auto it = j.find("wrap"); it != j.end())
            s.wrap = EqualsIgnoreCase(it->get<std::string>(), "repeat") ? WrapMode::Repeat : WrapMode::Clamp;
    } catch (const std::exception& e) {
        return Fail(error, side + ": " + e.what());
    }
    // Sizes are divided by pixelsPerUnit and the raster is sized by svgScale, so zero or less is
    // refused here, before either is used.
    if (s.pixelsPerUnit <= 0 || s.svgScale <= 0) return Fail(error, side + ": scales must be above 0");
    return true;
}

// strtof stops at the first character that is not part of the number, so "64px" gives 64. A
// missing attribute gives 0, which SvgSize rejects.
float LeadingNumber(const char* text) { return text ? std::strtof(text, nullptr) : 0.0f; }

// The SVG's own size in its units: its viewBox, else its width and height.
bool SvgSize(pugi::xml_node svg, float& w, float& h, std::string* error) {
    if (const char* vb = svg.attribute("viewBox").as_string(nullptr)) {
        float x = 0, y = 0;
        // The separators are matched but not counted, so 4 means that all four numbers were read:
        // "0 0 64 32" gives w = 64 and h = 32. A viewBox that is malformed or has no area falls
        // through to width and height.
        if (std::sscanf(vb, "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &w, &h) == 4 && w > 0 && h > 0 && std::isfinite(w) &&
            std::isfinite(h))
            return true;
    }
    w = LeadingNumber(svg.attribute("width").as_string(nullptr));
    h = LeadingNumber(svg.attribute("height").as_string(nullptr));
    if (w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)) return true;
    return Fail(error, "the SVG gives no size (viewBox or width and height)");
}

bool SurfaceToImage(SDL_Surface* surface, Image& out) {
    // RGBA32 means the bytes lie in the order r, g, b, a on any machine. The converted copy is
    // freed here; the surface passed in stays the caller's.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    const size_t row = size_t(out.width) * 4;
    // Copied row by row because a surface's pitch may be larger than width * 4, while the image is
    // packed without gaps.
    for (int y = 0; y < out.height; y++)
        std::memcpy(out.rgba.data() + size_t(y) * row, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    SDL_FreeSurface(rgba);
    return true;
}

// Draws the SVG at `scale` pixels per SVG unit.
bool RasteriseSvg(const std::string& name, const std::string& text, float scale, Image& out, float& unitsWide,
                  float& unitsHigh, std::string* error) {
    pugi::xml_document doc;
    std::string why;
    if (!ParseXml(text, doc, &why)) return Fail(error, "not an SVG: " + why);
    pugi::xml_node svg = doc.child("svg");
    if (!svg) return Fail(error, "not an SVG: no <svg> element");
    if (!SvgSize(svg, unitsWide, unitsHigh, error)) return false;
    double wide = double(unitsWide) * scale, high = double(unitsHigh) * scale;
    if (!std::isfinite(wide) || !std::isfinite(high)) return Fail(error, "the SVG's size is not a finite number");
    if (double longest = std::max(wide, high); longest > Sprites::MaxSvgPixels) {
        // A picture larger than any texture is drawn at the largest size instead of asking for
        // gigabytes.
        Log::Warningf("{}: the SVG asks for {:.0f}x{:.0f} pixels; drawn at most {} pixels a side", name, wide, high,
                      Sprites::MaxSvgPixels);
        // Both sides shrink by the same factor, which keeps the proportions: 8192x2048 becomes
        // 4096x1024.
        wide = wide * Sprites::MaxSvgPixels / longest;
        high = high * Sprites::MaxSvgPixels / longest;
    }
    int w = std::max(1, int(std::ceil(wide))), h = std::max(1, int(std::ceil(high)));
    // The stream reads straight from text without copying it, so text has to outlive the stream.
    // The SVG loader leaves the stream open, hence the close right after it.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    if (!rw) return Fail(error, SDL_GetError());
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!surface) return Fail(error, std::string("cannot draw the SVG: ") + IMG_GetError());
    bool ok = SurfaceToImage(surface, out);
    SDL_FreeSurface(surface);
    return ok || Fail(error, SDL_GetError());
}

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::map<std::string, SpritePtr>& Cache() {
    static std::map<std::string, SpritePtr> c;
    return c;
}
}  // namespace

SpritePtr Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                         SpriteBorder border) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // size() divides by this value, so zero, a negative number or NaN is replaced by the default.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : Sprites::DefaultPixelsPerUnit;
    s->border = border;
    return s;
}

SpritePtr Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    // The size is read before the texture is moved into Create. The texture must not be null.
    Rect r{0, 0, float(texture->width()), float(texture->height())};
    return Create(std::move(texture), r, {0.5f, 0.5f}, pixelsPerUnit);
}

// A sprite of 2x1 units with pivot (0.5, 0) gives {-1, 0, 2, 1}: centred across, standing on the
// origin.
Rect Sprite::localRect() const {
    Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect Sprite::uvRect() const {
    float tw = texture ? float(texture->width()) : 1, th = texture ? float(texture->height()) : 1;
    return {rect.x / tw, rect.y / th, rect.width / tw, rect.height / th};
}

// Cuts the area and the texture rectangle at four matching lines per axis and pairs the cells
// between them, row by row from the bottom.
std::vector<SpritePiece> SlicedPieces(const Sprite& s, Rect area, float unitsPerPixel) {
    Rect uv = s.uvRect();
    float tw = s.texture ? float(s.texture->width()) : 1, th = s.texture ? float(s.texture->height()) : 1;
    float l = s.border.left * unitsPerPixel, r = s.border.right * unitsPerPixel;
    float b = s.border.bottom * unitsPerPixel, t = s.border.top * unitsPerPixel;
    // When the two borders together are wider than the area, both shrink by one factor. With
    // borders of 8 and 8 pixels at 0.01 units each and an area 0.08 wide, kx is 0.08 / 0.16 = 0.5,
    // so each border takes 0.04.
    float kx = (l + r) > area.width ? area.width / (l + r) : 1.0f;
    float ky = (b + t) > area.height ? area.height / (b + t) : 1.0f;
    float xs[4] = {area.x, area.x + l * kx, area.xMax() - r * kx, area.xMax()};
    float ys[4] = {area.y, area.y + b * ky, area.yMax() - t * ky, area.yMax()};
    // The texture cuts ignore kx and ky, so a shrunken border is squeezed into its space, not
    // cropped.
    float us[4] = {uv.x, uv.x + s.border.left / tw, uv.xMax() - s.border.right / tw, uv.xMax()};
    float vs[4] = {uv.y, uv.y + s.border.bottom / th, uv.yMax() - s.border.top / th, uv.yMax()};
    std::vector<SpritePiece> out;
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
            Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Cells without area are left out, so a sprite with no borders yields a single piece.
            if (part.width > 0 && part.height > 0)
                out.push_back({part, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}});
        }
    return out;
}

std::vector<SpritePiece> TiledPieces(const Sprite& s, Rect area, Vector2 tile) {
    constexpr int MaxTilesPerSide = 256;  // a tiny tile over a large area must not stall a frame
    std::vector<SpritePiece> out;
    if (tile.x <= 0 || tile.y <= 0) return out;
    Rect uv = s.uvRect();
    // The small subtraction keeps rounding noise from adding a sliver: 3.00003 tiles count as 3,
    // while 2.5 tiles still round up to 3.
    int nx = std::min(MaxTilesPerSide, int(std::ceil(area.width / tile.x - 1e-4f)));
    int ny = std::min(MaxTilesPerSide, int(std::ceil(area.height / tile.y - 1e-4f)));
    for (int j = 0; j < ny; j++)
        for (int i = 0; i < nx; i++) {
            float x = area.x + float(i) * tile.x, y = area.y + float(j) * tile.y;
            // The last tile keeps only what fits, and its texture part shrinks in proportion. With
            // an area 2.5 wide and tiles 1 wide, the third tile is 0.5 wide and shows the left
            // half of the sprite.
            float w = std::min(tile.x, area.xMax() - x), h = std::min(tile.y, area.yMax() - y);
            out.push_back({{x, y, w, h}, {uv.x, uv.y, uv.width * w / tile.x, uv.height * h / tile.y}});
        }
    return out;
}

namespace Sprites {
SpritePtr LoadFile(const std::string& path, std::string* error) {
    SpriteSettings set;
    if (!ReadSidecar(path, set, error)) return nullptr;
    auto bytes = Resources::ReadBytes(path);
    if (!bytes) return NoSprite(error, "no file " + path);
    std::string ext = ToLower(std::filesystem::path(path).extension().string());
    std::shared_ptr<Texture> tex;
    // Starts as the sidecar's value, which is already right for a PNG. For an SVG 10.25 units wide
    // at scale 2, the raster is 21 pixels wide and ppu becomes 100 * 21 / 10.25, about 204.9, so
    // the sprite is still 0.1025 world units wide.
    float ppu = set.pixelsPerUnit;
    std::string why;
    if (ext == ".svg") {
        Image img;
        float uw = 0, uh = 0;
        if (!RasteriseSvg(path, std::string(bytes->begin(), bytes->end()), set.svgScale, img, uw, uh, &why))
            return NoSprite(error, path + ": " + why);
        // The raster may round up by a pixel; keep the world size the SVG asks for.
        ppu = set.pixelsPerUnit * float(img.width) / uw;
        tex = Texture::FromImage(std::move(img));
    } else {
        tex = Texture::Decode(bytes->data(), bytes->size(), &why);
        if (!tex) return NoSprite(error, path + ": " + why);
    }
    tex->name = path;
    tex->filterMode = set.filter;
    tex->wrapMode = set.wrap;
    Rect whole{0, 0, float(tex->width()), float(tex->height())};
    SpriteBorder border = set.border;
    // With 2 pixels per unit, a border of 8 units becomes 16 texture pixels. Taking the ratio from
    // ppu and not from svgScale keeps borders right when the raster was capped at MaxSvgPixels.
    if (ext == ".svg") {
        // Borders are authored in SVG units; the texture has ppu / pixelsPerUnit pixels per unit.
        float k = ppu / set.pixelsPerUnit;
        border = {border.left * k, border.bottom * k, border.right * k, border.top * k};
    }
    return Sprite::Create(std::move(tex), whole, set.pivot, ppu, border);
}

// Only successes are cached, so a name that failed is tried again on the next call. Two names for
// the same file give two separate sprites, each with its own name.
SpritePtr Load(const std::string& name, std::string* error) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string path = Resources::FindByName("Sprites", name, {".svg", ".png"});
    if (path.empty()) return NoSprite(error, "no sprite named " + name + " under Sprites/");
    SpritePtr s = LoadFile(path, error);
    if (!s) return nullptr;
    // Dump writes this name back out, so it must be the one the caller asked for and not the path.
    s->name = name;
    cache[name] = s;
    return s;
}

void ClearCache() { Cache().clear(); }
}  // namespace Sprites

namespace reflect {
// The picture is loaded once, here; the returned setter only copies the shared pointer. Its
// captured copy keeps the sprite alive even after the cache is cleared.
Setter<SpritePtr> Codec<SpritePtr>::Compile(const Json& j, CompileContext& cx) {
    if (j.is_null()) return [](SpritePtr& dst, InstanceContext&) { dst.reset(); };
    static const std::string prefix = "sprite:";
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0) cx.Fail("expected \"sprite:<name>\" or null");
    std::string why;
    SpritePtr s = Sprites::Load(j.get<std::string>().substr(prefix.size()), &why);
    if (!s) cx.Fail(why);
    return [s](SpritePtr& dst, InstanceContext&) { dst = s; };
}

// A sprite without a name, such as one built at run time or by LoadFile directly, has nothing
// Compile could find again, so it is written as null.
Json Codec<SpritePtr>::Dump(const SpritePtr& s) {
    if (!s || s->name.empty()) return Json();
    return "sprite:" + s->name;
}
}  // namespace reflect

namespace {
// Exists for its initialiser, which registers the reset during static initialisation. A reset
// drops the cache's own references; sprites still held elsewhere live on.
[[maybe_unused]] const bool kResetJoined = Resets::Join("sprite cache", [] { Sprites::ClearCache(); });
}  // namespace
