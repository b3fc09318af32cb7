#pragma once
// Colour and fade tweens of sprite renderers, bound to the renderer (they end with it).
#include "platform/render/sprite_renderer.h"
#include "platform/time/tween.h"

namespace Tweens {
Tween ColorTo(SpriteRenderer* renderer, Color end, float duration);
// Only the alpha; the other channels stay free for other tweens or code.
Tween Fade(SpriteRenderer* renderer, float alpha, float duration);
}  // namespace Tweens
