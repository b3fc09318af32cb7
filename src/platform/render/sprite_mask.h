#pragma once
// Sprite masks clip the renderers that ask for it (maskInteraction) to the mask's shape, or to what
// lies outside it. The shape is the mask sprite's rectangle placed by the mask's transform (turned,
// scaled, mirrored); transparent parts of the mask sprite do not cut. Without a custom range a mask
// clips every renderer that asks; with one, only renderers sorted after the back (layer, order)
// and up to and including the front. Where several masks apply, a VisibleInsideMask renderer shows
// inside any of them and a VisibleOutsideMask renderer outside all of them.
#include <array>
#include <string>
#include <vector>

#include "platform/render/render_context.h"
#include "platform/render/sprite.h"

class SpriteMask : public Component {
public:
    SpriteMask();
    ~SpriteMask() override;

    SpritePtr sprite;
    bool isCustomRangeActive = false;
    std::string frontSortingLayerName = "Default";
    int frontSortingOrder = 0;
    std::string backSortingLayerName = "Default";
    int backSortingOrder = 0;

    int frontSortingLayerID() const;
    void SetFrontSortingLayerID(int id);
    int backSortingLayerID() const;
    void SetBackSortingLayerID(int id);

    // The mask's outline in world units: bottom-left, bottom-right, top-right, top-left of its sprite.
    std::array<Vector2, 4> WorldCorners() const;
    // The outline and range as a camera pass uses them.
    MaskShape Shape(const Affine2& worldToScreen) const;
    static std::vector<SpriteMask*> Active();
};
