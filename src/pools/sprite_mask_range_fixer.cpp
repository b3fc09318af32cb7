/*
 * Copies the sprite into the mask and derives all draw orders of the band from one shared index.
 */
#include "pools/sprite_mask_range_fixer.h"

#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"

void SpriteMaskRangeFixer::Fix() {
    if (!renderer) renderer.Reset(GetComponent<SpriteRenderer>());
    auto* mask = GetComponent<SpriteMask>();
    if (!renderer || !mask) return;
    mask->sprite = renderer->sprite;
    // From index 0 the band ends at 3: sprite 2, clothes 3, mask range 1 to 3. The next object
    // gets 5, 6 and 4 to 6.
    index += BandWidth;
    const std::string& layer = renderer->sortingLayerName;
    renderer->sortingOrder = index - 1;
    if (rendererClothes) {
        rendererClothes->sortingLayerName = layer;
        rendererClothes->sortingOrder = index;
    }
    mask->isCustomRangeActive = true;
    mask->backSortingLayerName = layer;
    mask->backSortingOrder = index - 2;
    mask->frontSortingLayerName = layer;
    mask->frontSortingOrder = index;
    if (index >= MaxIndex) index = 0;
}

REFLECT(SpriteMaskRangeFixer, Component, FIELD(renderer), FIELD(rendererClothes))
