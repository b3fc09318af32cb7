/*
 * Ties a graphic to its rectangle while it exists, and works out its tint from the clock on
 * request, so a fade needs no per-frame update.
 */
#include "platform/widgets/graphic.h"

#include "platform/scene/reflect.h"
#include "platform/time/time.h"

void Graphic::Awake() { rect_ = RectTransform::Claim<Graphic>(this, &RectTransform::graphic_); }
void Graphic::OnDestroy() { RectTransform::Release<Graphic>(rect_, this, &RectTransform::graphic_); }

Color Graphic::tint() const {
    if (tintDuration_ <= 0) return tintTo_;
    float t = float((Time::unscaledTime - tintStart_) / tintDuration_);
    return Color::Lerp(tintFrom_, tintTo_, t);
}

void Graphic::CrossFadeTint(Color c, float duration) {
    if (c == tintTo_) return;
    // Starting from the tint shown now keeps an interrupted fade from jumping.
    tintFrom_ = tint();
    tintTo_ = c;
    tintStart_ = Time::unscaledTime;
    tintDuration_ = duration;
}

Color Graphic::DrawColor() const { return color * tint(); }

REFLECT(Graphic, Component, FIELD(color), FIELD(raycastTarget))
