#pragma once
// A vehicle's two sounds: the motor loops while it drives, the running loop (rotor, engine hum)
// while it is switched on. Starting a sound that already plays does nothing, so the calls may come
// every frame; both stop when the vehicle leaves the battle (back to its pool or destroyed).
#include <string>

#include "platform/scene/object.h"

class VehicleSounds : public Component {
public:
    std::string MotorSound;
    std::string LoopSound;

    void StartMotor() { Start(MotorSound, motor_); }
    void StopMotor() { Stop(MotorSound, motor_); }
    void StartLoop() { Start(LoopSound, loop_); }
    void StopLoop() { Stop(LoopSound, loop_); }
    bool motorPlaying() const { return motor_; }
    bool loopPlaying() const { return loop_; }

protected:
    void OnDisable() override { StopAll(); }

private:
    void StopAll() {
        StopMotor();
        StopLoop();
    }
    static void Start(const std::string& name, bool& playing);
    static void Stop(const std::string& name, bool& playing);
    bool motor_ = false, loop_ = false;
};
