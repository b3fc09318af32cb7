/*
 * Runs a one-time launch sequence: raise the rail by moving the hinge limits, release the missile,
 * fire it, then tell the listeners.
 */
#include "items/vehicles/hwasong.h"

#include "items/machines/machine_rocket.h"
#include "platform/physics/joints.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/reflect.h"
#include "platform/time/tween.h"

void Hwasong::ActiveHwasong() {
    if (!isBeginActive) return;
    // Cleared before the tween starts, so a second call during the raise cannot begin another;
    // OnDespawn reads the same flag to tell a spent launcher.
    isBeginActive = false;
    if (Pivot) {
        Pivot->SetUseLimits(true);
        Pivot->SetLimits(0, RaisedUpper);
    }
    Tweens::Value(this, 0.0f, RaisedLower, RaiseSeconds, [this](float lower) {
        if (Pivot) Pivot->SetLimits(lower, RaisedUpper);
        FollowCable();
    }).OnComplete([this] {
        // The holding joint goes first, otherwise the rocket would fire while still tied to the
        // rail.
        if (Fix) Fix->SetEnabled(false);
        if (rocket) rocket->SelfActive();
        OnLaunch.Invoke();
    });
}

void Hwasong::OnDespawn() {
    if (!isBeginActive) Destroy(gameObject());
}

void Hwasong::FollowCable() {
    if (!GayDay || !pivotLine1 || !pivotLine2) return;
    GayDay->SetPosition(0, pivotLine1->position());
    GayDay->SetPosition(1, pivotLine2->position());
}

REFLECT(Hwasong, Component, FIELD(Pivot), FIELD(GayDay), FIELD(pivotLine1), FIELD(pivotLine2), FIELD(Fix),
        FIELD(rocket), FIELD(isBeginActive), FIELD(OnLaunch), METHOD(ActiveHwasong))
