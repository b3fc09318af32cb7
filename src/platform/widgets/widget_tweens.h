#pragma once
// Tweens of widgets on the engine's generic tweens (time/tween.h): fades and colours of graphics,
// fades of canvas groups, moves of anchored positions and fills of images. Each is bound to its
// widget, so it ends quietly when the widget goes.
#include "platform/time/tween.h"

class CanvasGroup;
class Graphic;
class RectTransform;
class UIImage;

namespace Tweens {
// The alpha of the graphic's colour.
Tween Fade(Graphic* g, float alpha, float duration);
Tween ColorTo(Graphic* g, Color end, float duration);
Tween Fade(CanvasGroup* g, float alpha, float duration);
Tween AnchorMove(RectTransform* r, Vector2 end, float duration);
Tween AnchorMoveX(RectTransform* r, float x, float duration);
Tween AnchorMoveY(RectTransform* r, float y, float duration);
Tween FillAmount(UIImage* image, float end, float duration);
}  // namespace Tweens
