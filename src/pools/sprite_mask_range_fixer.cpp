#include "pools/sprite_mask_range_fixer.h"

#include "platform/render/sprite_renderer.h"

REFLECT(SpriteMaskRangeFixer, Component, FIELD(renderer))
