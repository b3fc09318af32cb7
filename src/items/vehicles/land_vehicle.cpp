/*
 * Drives the wheel joints as motors, with SetMove commanding a speed and UnMove releasing them.
 * Both first drop destroyed wheels, so their loops can use each ref unchecked. The last speed and
 * the running flag are kept for wheelSpeed, apart from the value last logged.
 */
#include "items/vehicles/land_vehicle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/physics/joints.h"
#include "platform/scene/reflect.h"

void LandVehicle::Awake() {
    if (!std::isfinite(SpeedActive) || std::fabs(SpeedActive) > MaxSpeed) {
        Log::Error("LandVehicle '" + gameObject()->name() + "': SpeedActive must be finite, at most " +
                   std::to_string(int(MaxSpeed)) + " either way; 0 used");
        SpeedActive = 0;
    }
    if (wheelJoint2s.empty())
        for (WheelJoint* w : GetComponents<WheelJoint>()) wheelJoint2s.emplace_back(w);
}

void LandVehicle::DropDestroyedWheels() {
    std::erase_if(wheelJoint2s, [](const Ref<WheelJoint>& w) { return !w; });
}

void LandVehicle::SetMove(float value) {
    DropDestroyedWheels();
    // A drive value of 3000 becomes a motor speed of -3000.
    float speed = -value;
    for (const Ref<WheelJoint>& w : wheelJoint2s) {
        w->SetMaxMotorTorque(MotorTorque);
        w->SetMotorSpeed(speed);
        w->SetUseMotor(true);
    }
    speed_ = speed;
    running_ = true;
    // NaN differs from every number, so the first drive after creation or after UnMove is logged
    // even at an unchanged speed.
    if (speed != logged_) {
        logged_ = speed;
        Log::Infof("ControllMove: {}", speed);
    }
}

void LandVehicle::UnMove() {
    DropDestroyedWheels();
    for (const Ref<WheelJoint>& w : wheelJoint2s) w->SetUseMotor(false);
    running_ = false;
    logged_ = std::numeric_limits<float>::quiet_NaN();  // the next drive is a change again
}

// SetMove is overloaded, so the casts pick which one each name binds to: the event's value for
// SetMove, SpeedActive for SetMoveActive.
REFLECT(LandVehicle, Component, FIELD(wheelJoint2s), FIELD(SpeedActive),
        reflect_b.Method("SetMove", static_cast<void (LandVehicle::*)(const DataFloatEvent&)>(&LandVehicle::SetMove)),
        reflect_b.Method("SetMoveActive", static_cast<void (LandVehicle::*)()>(&LandVehicle::SetMove)), METHOD(UnMove))
