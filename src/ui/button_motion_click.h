#pragma once
// Press feedback on a button: it shrinks while held and springs back when let go. The motion runs
// on unscaled time, so buttons answer while the game is paused; a control that takes no presses
// does not move.
#include "platform/scene/object.h"
#include "platform/time/tween.h"

class ButtonMotionClick : public Component {
public:
    Vector3 defaultScaled{0.85f, 0.85f, 0.85f};

    static constexpr float MotionDuration = 0.05f;

    int PointerMask() const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void OnDestroy() override;

private:
    void MoveTo(Vector3 scale, Ease ease);
    // Only its own motion is replaced: other tweens of the button (a confirm shrinking away) go on.
    Tween motion_;
};
