#pragma once
// A vehicle's two sounds: the motor loops while it drives, the running loop (rotor, engine hum)
// while it is switched on. Starting a sound that already plays does nothing, so the calls may come
// every frame; both stop when the vehicle leaves the battle (back to its pool or destroyed). Two
// cars share one motor voice, which stops with the last of them.
#include <string>

#include "platform/scene/object.h"
#include "util/shared_loop.h"

class VehicleSounds : public Component {
public:
    std::string MotorSound;
    std::string LoopSound;

    void StartMotor() { Hold(motor_, MotorSound); }
    void StopMotor() { motor_.Stop(); }
    void StartLoop() { Hold(loop_, LoopSound); }
    void StopLoop() { loop_.Stop(); }

protected:
    void OnDisable() override {
        StopMotor();
        StopLoop();
    }

private:
    static void Hold(SharedLoop& loop, const std::string& name) {
        if (!loop.on()) loop.Start(name);
    }
    SharedLoop motor_, loop_;
};
