#include "pools/match_sorting_parent.h"

#include "platform/render/sprite_renderer.h"
#include "pools/sprite_mask_range_fixer.h"

void MatchSortingParent::Start() {
    if (isAwake) Match();
}

void MatchSortingParent::Match() {
    auto* fixer = GetComponentInParent<SpriteMaskRangeFixer>();
    if (!fixer || !fixer->renderer || !sprite) return;
    // The layer name is what a renderer keeps; its id follows from it.
    sprite->sortingLayerName = fixer->renderer->sortingLayerName;
    sprite->sortingOrder = fixer->renderer->sortingOrder + 1;
}

REFLECT(MatchSortingParent, Component, FIELD(sprite), FIELD(isAwake))
