/*
 * The pointer events only set flags, apart from the click fired on release; Update reads the flags
 * each frame. currentTime serves both as the clock of the hold and as the value that runs back
 * down.
 */
#include "ui/hold_button_extension.h"

#include "platform/time/time.h"
#include "platform/widgets/pointer_event.h"

int HoldButtonExtension::PointerMask() const { return PointerHooks::Down | PointerHooks::Up; }

void HoldButtonExtension::OnPointerDown(const PointerEvent&) {
    isPressed = true;
    isBeginEnd = true;
}

void HoldButtonExtension::OnPointerUp(const PointerEvent&) {
    // Only Update sets isHolding, so a release before a frame has seen DelayPressed reached counts
    // as a click.
    if (!isHolding) OnClick.Invoke();
    isPressed = false;
    isHolding = false;
}

void HoldButtonExtension::Update() {
    float dt = Time::unscaledDeltaTime;
    if (isPressed) {
        if (currentTime >= DelayPressed) {
            Report(currentTime * float(ParameterWithOutput));
            isHolding = true;
        }
        currentTime += dt;
        return;
    }
    if (currentTime > 0) {
        if (OnlyListenPressed) {
            currentTime = 0;
        } else {
            Report(currentTime * float(ParameterWithOutput));
            // At RatioDown 0.7 a hold of 1.4 seconds takes 2 seconds to drain.
            currentTime -= RatioDown * dt;
        }
        return;
    }
    if (isBeginEnd) {
        if (!OnlyListenPressed) Report(0);
        isBeginEnd = false;
        currentTime = 0;
    }
}

REFLECT(HoldButtonExtension, Component, FIELD(OnHoldButton), FIELD(OnClick), FIELD(RatioDown),
        FIELD(ParameterWithOutput), FIELD(OnlyListenPressed), FIELD(DelayPressed))
