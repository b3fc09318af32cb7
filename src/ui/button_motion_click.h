#pragma once
// Press feedback on a button: it shrinks while held and springs back when let go. The motion runs
// on unscaled time, so buttons answer while the game is paused.
#include "platform/scene/object.h"

class ButtonMotionClick : public Component {
public:
    Vector3 defaultScaled{0.85f, 0.85f, 0.85f};

    static constexpr float MotionDuration = 0.05f;

    int PointerMask() const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void OnDestroy() override;
};
