#pragma once
// A picture from a sprite (or a plain colour without one): drawn whole, nine-sliced by the sprite's
// borders, or filled part-way horizontally, vertically or round its centre. Named UIImage because
// Image is the engine's plain picture of pixels; templates write {"type": "UIImage"}.
#include "platform/render/sprite.h"
#include "platform/widgets/graphic.h"

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class UIImage : public Graphic {
public:
    SpritePtr sprite;
    ImageType imageType = ImageType::Simple;  // not "type": that key names the component
    bool preserveAspect = false;
    // Simple pictures: keep the picture's shape and fill the whole rectangle, cutting the centred
    // picture's overhang (a backdrop in a window of any shape).
    bool envelopeAspect = false;
    bool fillCenter = true;                // sliced: draw the middle part
    float pixelsPerUnitMultiplier = 1;     // sliced: borders grow with it
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    // Sizes the rectangle to the sprite's own size (100 canvas units per world unit).
    void SetNativeSize();
    void Populate(DrawList& list, const GraphicContext& cx) override;

private:
    void Sliced(DrawList& list, const GraphicContext& cx, Rect r, Rect uv, Color c) const;
    void FilledLinear(DrawList& list, const GraphicContext& cx, Rect r, Rect uv, Color c) const;
    void FilledRadial(DrawList& list, const GraphicContext& cx, Rect r, Rect uv, Color c) const;
};

// A texture made at run time (a photo, a generated picture), drawn whole or by a part of it.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;  // set from code
    Rect uvRect{0, 0, 1, 1};           // fractions of the texture, v up

    void Populate(DrawList& list, const GraphicContext& cx) override;
};
