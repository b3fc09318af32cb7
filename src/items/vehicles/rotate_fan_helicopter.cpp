#include "items/vehicles/rotate_fan_helicopter.h"

#include <cmath>

#include "platform/scene/reflect.h"
#include "platform/time/time.h"

void RotateFanHelicopter::OnActive() {
    Transform* fan = Fan ? Fan.Get() : transform();
    float y = std::fmod(fan->localEulerAngles().y + Speed * Time::deltaTime, 360.0f);
    fan->SetLocalEulerAngles({0, y, 0});
}

REFLECT(RotateFanHelicopter, Component, FIELD(Fan), FIELD(Speed), METHOD(OnActive))
