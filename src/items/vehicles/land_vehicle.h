#pragma once
// Wheel motors: a drive value turns every wheel the other way round (a positive value rolls the
// vehicle to the right), at full torque; stopping lets the wheels run free. A line goes to the log
// when the wheel speed changes, not at every drive call of a held button.
#include <limits>
#include <vector>

#include "platform/scene/object.h"
#include "util/float_event.h"

class WheelJoint;

class LandVehicle : public Component {
public:
    std::vector<Ref<WheelJoint>> wheelJoint2s;  // empty: the wheel joints of its own object
    float SpeedActive = 3000;                   // wheel speed of the plain drive call

    static constexpr float MotorTorque = 10000;
    static constexpr float MaxSpeed = 100000;  // bound of SpeedActive (degrees a second)

    void SetMove(float value);
    void SetMove(const DataFloatEvent& e) { SetMove(e.data); }
    void SetMove() { SetMove(SpeedActive); }
    void UnMove();
    // The wheel speed last commanded (0 while stopped).
    float wheelSpeed() const { return running_ ? speed_ : 0; }

protected:
    void Awake() override;

private:
    void DropDestroyedWheels();
    float speed_ = 0;
    bool running_ = false;
    float logged_ = std::numeric_limits<float>::quiet_NaN();
};
