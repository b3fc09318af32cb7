/*
 * Animates single properties of widgets by giving the generic tweens a getter, a setter, an end
 * value and a duration. The lambdas hold a bare pointer to the widget; passing the widget as the
 * first argument as well binds the tween to it, so the pointer is not used after the widget goes.
 */
#include "platform/widgets/widget_tweens.h"

#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"

namespace Tweens {
Tween Fade(Graphic* g, float alpha, float duration) {
    // The alpha is part of the colour here, so the whole colour is read and written, unlike a
    // canvas group's separate alpha.
    return Fade(g, [g] { return g->color; }, [g](Color c) { g->color = c; }, alpha, duration);
}

Tween ColorTo(Graphic* g, Color end, float duration) {
    return To(g, std::function<Color()>([g] { return g->color; }), [g](Color c) { g->color = c; }, end, duration);
}

Tween Fade(CanvasGroup* g, float alpha, float duration) {
    return To(g, std::function<float()>([g] { return g->alpha; }), [g](float a) { g->alpha = a; }, alpha, duration);
}

Tween AnchorMove(RectTransform* r, Vector2 end, float duration) {
    return To(r, std::function<Vector2()>([r] { return r->anchoredPosition; }),
              [r](Vector2 p) { r->anchoredPosition = p; }, end, duration);
}

Tween AnchorMoveX(RectTransform* r, float x, float duration) {
    // Touches x alone, so it can run beside AnchorMoveY on the same widget; AnchorMove writes both
    // and would compete with either.
    return To(r, std::function<float()>([r] { return r->anchoredPosition.x; }),
              [r](float v) { r->anchoredPosition.x = v; }, x, duration);
}

Tween AnchorMoveY(RectTransform* r, float y, float duration) {
    return To(r, std::function<float()>([r] { return r->anchoredPosition.y; }),
              [r](float v) { r->anchoredPosition.y = v; }, y, duration);
}

Tween FillAmount(UIImage* image, float end, float duration) {
    return To(image, std::function<float()>([image] { return image->fillAmount; }),
              [image](float v) { image->fillAmount = v; }, end, duration);
}
}  // namespace Tweens
