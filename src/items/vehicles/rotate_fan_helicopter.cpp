/*
 * Spins the fan, or its own transform when none is set, by Speed times the frame time on each
 * OnActive call.
 */
#include "items/vehicles/rotate_fan_helicopter.h"

#include <cmath>
#include <string>

#include "platform/base/log.h"

#include "platform/scene/reflect.h"
#include "platform/time/time.h"

void RotateFanHelicopter::Awake() {
    if (!std::isfinite(Speed) || std::fabs(Speed) > MaxSpeed) {
        Log::Error("RotateFanHelicopter '" + gameObject()->name() + "': Speed must be finite, at most " +
                   std::to_string(int(MaxSpeed)) + " either way; 0 used");
        Speed = 0;
    }
}

void RotateFanHelicopter::OnActive() {
    Transform* fan = Fan ? Fan.Get() : transform();
    // The remainder keeps the angle within one turn: at 1440 and 0.02 s the step is 28.8, so 350
    // becomes 18.8.
    float y = std::fmod(fan->localEulerAngles().y + Speed * Time::deltaTime, 360.0f);
    fan->SetLocalEulerAngles({0, y, 0});
}

REFLECT(RotateFanHelicopter, Component, FIELD(Fan), FIELD(Speed), METHOD(OnActive))
