#pragma once
// Sprites: a rectangle of a texture with a pivot and a scale in pixels per world unit.
//
// Art lives under Sprites/ as SVG or PNG. An SVG is rasterised at its viewBox size times a scale
// (SvgRasterScale unless its sidecar says otherwise), so one SVG unit stays the same world size at
// any scale while the picture stays crisp when the camera zooms in. A sidecar "<stem>.sprite.json"
// beside the file may give:
//   {"pivot": [0.5, 0], "pixelsPerUnit": 100, "border": [8, 8, 8, 8], "filter": "point",
//    "wrap": "repeat", "svgScale": 4}
// For an SVG, pixelsPerUnit counts SVG units per world unit; for a PNG, pixels per world unit.
// SVG gradients in the default bounding-box units want percentages (y2="100%"): the rasteriser
// reads plain fractions there as user units.
// Fields of type SpritePtr read "sprite:Name" (searched under Sprites/, or a path below it).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "platform/scene/reflect.h"

// Borders of a sliced sprite, in pixels of its texture.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const SpriteBorder&) const = default;
};

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

namespace Sprites {
inline constexpr float DefaultPixelsPerUnit = 100;
inline constexpr float SvgRasterScale = 2;
// The largest side an SVG is drawn at; a larger picture is scaled down to it with a warning.
inline constexpr int MaxSvgPixels = 4096;
}  // namespace Sprites

class Sprite {
public:
    static SpritePtr Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                            float pixelsPerUnit = Sprites::DefaultPixelsPerUnit, SpriteBorder border = {});
    // The whole texture with the pivot at its centre.
    static SpritePtr FromTexture(std::shared_ptr<Texture> texture,
                                 float pixelsPerUnit = Sprites::DefaultPixelsPerUnit);

    std::shared_ptr<Texture> texture;
    Rect rect;                     // pixels of the texture, origin at its bottom-left corner
    Vector2 pivot{0.5f, 0.5f};     // within rect, (0, 0) bottom-left, (1, 1) top-right
    float pixelsPerUnit = Sprites::DefaultPixelsPerUnit;
    SpriteBorder border;
    std::string name;              // the name it was loaded by; empty for sprites made at run time

    // Size in world units at scale 1.
    Vector2 size() const { return rect.size() / pixelsPerUnit; }
    // The picture's rectangle in its own space, in world units, with the pivot at the origin.
    Rect localRect() const;
    // rect as fractions of the texture (v up).
    Rect uvRect() const;
};

// A part of a sprite drawn over part of an area: where (in the area's units, y up) and which part
// of the texture (as Sprite::uvRect).
struct SpritePiece {
    Rect area;
    Rect uv;
};
// The nine parts of a sliced sprite stretched over `area`, its borders `unitsPerPixel` area units per
// texture pixel (shrunk together where the area is smaller than both borders).
std::vector<SpritePiece> SlicedPieces(const Sprite& sprite, Rect area, float unitsPerPixel);
// The sprite repeated over `area` in tiles of `tile` area units from the bottom-left corner, the last
// row and column cut; at most 256 tiles a side.
std::vector<SpritePiece> TiledPieces(const Sprite& sprite, Rect area, Vector2 tile);

namespace Sprites {
// By short name ("Crate", searched under Sprites/) or path below Sprites/ ("Demo/Crate"); cached by
// name. Null, with the reason in `error`, when there is no such picture or it does not load.
SpritePtr Load(const std::string& name, std::string* error = nullptr);
// The same from a resource path with extension ("Sprites/Demo/Crate.svg"), not cached.
SpritePtr LoadFile(const std::string& resourcePath, std::string* error = nullptr);
void ClearCache();
}  // namespace Sprites

namespace reflect {
template <> struct Codec<SpritePtr> {
    static Setter<SpritePtr> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const SpritePtr& s);
};
}  // namespace reflect
