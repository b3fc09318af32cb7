/*
 * Keeps a list of the live sprite masks and turns each one into the screen outline and sorting
 * range that clipping works with. Masks join the list when constructed and leave it when
 * destroyed; Active picks out those that have a sprite, and Shape builds on WorldCorners.
 */
#include "platform/render/sprite_mask.h"

#include "platform/render/instance_list.h"
#include "platform/scene/layers.h"

using Masks = InstanceList<SpriteMask>;

SpriteMask::SpriteMask() { Masks::Add(this); }
SpriteMask::~SpriteMask() { Masks::Remove(this); }

// Layers are stored by name, and the ids are looked up from the names on each call.
int SpriteMask::frontSortingLayerID() const { return SortingLayerOf(frontSortingLayerName); }
void SpriteMask::SetFrontSortingLayerID(int id) { frontSortingLayerName = Layers::SortingLayerName(id); }
int SpriteMask::backSortingLayerID() const { return SortingLayerOf(backSortingLayerName); }
void SpriteMask::SetBackSortingLayerID(int id) { backSortingLayerName = Layers::SortingLayerName(id); }

std::array<Vector2, 4> SpriteMask::WorldCorners() const {
    Rect r = sprite ? sprite->localRect() : Rect{};
    const Affine2& m = transform()->LocalToWorld();
    return {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.x, r.yMax()})};
}

MaskShape SpriteMask::Shape(const Affine2& worldToScreen) const {
    MaskShape s;
    auto w = WorldCorners();
    // The corners keep their order, but a mirrored transform reverses the direction in which they
    // run around the shape.
    for (size_t i = 0; i < 4; i++) s.screen[i] = worldToScreen.Apply(w[i]);
    s.customRange = isCustomRangeActive;
    s.back = {backSortingLayerID(), backSortingOrder, 0};
    s.front = {frontSortingLayerID(), frontSortingOrder, 0};
    return s;
}

std::vector<SpriteMask*> SpriteMask::Active() {
    std::vector<SpriteMask*> out;
    for (SpriteMask* m : Masks::Active())
        if (m->sprite) out.push_back(m);
    return out;
}

REFLECT(SpriteMask, Component, FIELD(sprite), FIELD(isCustomRangeActive), FIELD(frontSortingLayerName),
        FIELD(frontSortingOrder), FIELD(backSortingLayerName), FIELD(backSortingOrder));
