/*
 * Builds one tween chosen by typeMotion, then gives it ease, delay and unscaled time in a single
 * place.
 */
#include "ui/motion_ui_start.h"

#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widget_tweens.h"

void MotionUiStart::ShowMotion() {
    Tween t;
    switch (typeMotion) {
        case TypeMotion::MOVE:
            if (auto* r = GetComponent<RectTransform>()) t = Tweens::AnchorMove(r, {EndValue.x, EndValue.y}, Duration);
            break;
        case TypeMotion::SCALE: t = Tweens::Scale(transform(), EndValue, Duration); break;
        case TypeMotion::JUMP: break;
    }
    // For JUMP, or MOVE without a RectTransform, t is still a default Tween, so these setters must
    // accept one.
    t.SetEase(EaseTween).SetDelay(DelayTime).SetUnscaled();
}

REFLECT(MotionUiStart, Component, FIELD(typeMotion), FIELD(EaseTween), FIELD(EndValue), FIELD(Duration),
        FIELD(DelayTime))
