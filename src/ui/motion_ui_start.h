#pragma once
// An entry motion that plays once when the element first starts: a move of its anchored position
// or a scale, on unscaled time so popups opened over a paused game move in too.
#include "platform/scene/object.h"
#include "platform/time/tween.h"

enum class TypeMotion { SCALE = 0, MOVE = 1, JUMP = 2 };
REFLECT_ENUM(TypeMotion, SCALE, MOVE, JUMP)

class MotionUiStart : public Component {
public:
    TypeMotion typeMotion = TypeMotion::SCALE;
    Ease EaseTween = Ease::OutBack;
    Vector3 EndValue{1, 1, 1};
    float Duration = 0.3f;
    float DelayTime = 0;

    void ShowMotion();

protected:
    void Start() override { ShowMotion(); }
};
