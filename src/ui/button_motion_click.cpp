/*
 * Turns pointer presses into scale tweens: both handlers go through MoveTo, which ends its running
 * tween before starting the next, so a quick release is not pulled two ways.
 */
#include "ui/button_motion_click.h"

#include "platform/widgets/pointer_event.h"
#include "platform/widgets/selectable.h"

int ButtonMotionClick::PointerMask() const { return PointerHooks::Down | PointerHooks::Up; }

void ButtonMotionClick::MoveTo(Vector3 scale, Ease ease) {
    if (auto* control = GetComponent<Selectable>(); control && !control->IsInteractable()) return;
    motion_.Kill();
    motion_ = Tweens::Scale(transform(), scale, MotionDuration).SetEase(ease).SetUnscaled();
}

void ButtonMotionClick::OnPointerDown(const PointerEvent&) { MoveTo(defaultScaled, Ease::Linear); }

void ButtonMotionClick::OnPointerUp(const PointerEvent&) { MoveTo({1, 1, 1}, Ease::OutElastic); }

// The kill names the transform, since the tweens' target itself is going away.
void ButtonMotionClick::OnDestroy() { Tweens::Kill(transform()); }

REFLECT(ButtonMotionClick, Component, FIELD(defaultScaled))
