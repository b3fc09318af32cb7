#pragma once
// The base of everything a camera draws: where it sorts and how sprite masks treat it.
// Draw order: sorting layer (in the project's order), then sortingOrder, then creation order.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };
REFLECT_ENUM(SpriteMaskInteraction, None, VisibleInsideMask, VisibleOutsideMask)

// Where a renderer falls in draw order; masks compare only layer and order.
struct SortKey {
    int layer = 0;
    int order = 0;
    uint64_t serial = 0;
    bool operator<(const SortKey& o) const { return std::tie(layer, order, serial) < std::tie(o.layer, o.order, o.serial); }
};

class RenderContext;

class RenderComponent : public Component {
public:
    RenderComponent();
    ~RenderComponent() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    // Drawn, while it stands still, from the cached picture of its chunk (static_pictures.h): for
    // the many pictures of the map, which change only where a block breaks or comes back.
    bool cacheStatic = false;

    // Position of the sorting layer in draw order; a name the project does not list sorts as
    // "Default" (or first when there is none).
    int sortingLayerID() const;
    void SetSortingLayerID(int id);
    SortKey sortKey() const { return {sortingLayerID(), sortingOrder, serial_}; }

    // The world box of what it draws (zero size at its position when it draws nothing).
    virtual Bounds bounds() const = 0;
    // Draws itself through a camera; the render system calls it in draw order.
    virtual void Draw(RenderContext& cx) = 0;
    // A value that changes whenever what it draws would (picture, colour, pose); false for
    // renderers that cannot be drawn from a cached picture.
    virtual bool PictureSignature(uint64_t& signature) const { return false; }

    // Every renderer that exists, active or not, in creation order.
    static const std::vector<RenderComponent*>& All();

private:
    friend class StaticPictures;
    uint64_t serial_;
    uint64_t cachedSignature_ = 0;  // as its chunk's picture last drew it
};

// Resolves a sorting layer name as renderers and masks do.
int SortingLayerOf(const std::string& name);
