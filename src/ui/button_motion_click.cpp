#include "ui/button_motion_click.h"

#include "platform/time/tween.h"
#include "platform/widgets/pointer_event.h"

int ButtonMotionClick::PointerMask() const { return PointerHooks::Down | PointerHooks::Up; }

void ButtonMotionClick::OnPointerDown(const PointerEvent&) {
    Tweens::Kill(transform());
    Tweens::Scale(transform(), defaultScaled, MotionDuration).SetEase(Ease::Linear).SetUnscaled();
}

void ButtonMotionClick::OnPointerUp(const PointerEvent&) {
    Tweens::Kill(transform());
    Tweens::Scale(transform(), {1, 1, 1}, MotionDuration).SetEase(Ease::OutElastic).SetUnscaled();
}

void ButtonMotionClick::OnDestroy() { Tweens::Kill(transform()); }

REFLECT(ButtonMotionClick, Component, FIELD(defaultScaled))
