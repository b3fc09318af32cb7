/*
 * Sets the scale to min before the tween starts, so the authored scale does not matter.
 */
#include "ui/ping_pong_scale.h"

#include "platform/time/tween.h"

void PingPongScale::Start() {
    transform()->SetLocalScale({min, min, min});
    Tweens::Scale(transform(), {max, max, max}, duration).SetLoops(Loops, LoopType::Yoyo);
}

REFLECT(PingPongScale, Component, FIELD(max), FIELD(min), FIELD(duration))
