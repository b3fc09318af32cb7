#pragma once
// A timer tween recorded under the scene object that owns it.
#include "platform/scene/object.h"
#include "platform/time/tween.h"

struct DataTimeLoading {
    Ref<SceneObject> Onwer;
    Tween tweenerCore;
    // Stops the tween where it is, without completing it.
    void Kill() { tweenerCore.Kill(false); }
};
