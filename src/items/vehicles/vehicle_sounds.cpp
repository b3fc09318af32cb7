#include "items/vehicles/vehicle_sounds.h"

#include "platform/scene/reflect.h"
#include "util/audio_manager.h"

void VehicleSounds::Start(const std::string& name, bool& playing) {
    if (playing || name.empty()) return;
    playing = true;
    if (AudioManager::Instance) AudioManager::Instance->PlayLoop(name);
}

void VehicleSounds::Stop(const std::string& name, bool& playing) {
    if (!playing) return;
    playing = false;
    if (AudioManager::Instance) AudioManager::Instance->Stop(name);
}

REFLECT(VehicleSounds, Component, FIELD(MotorSound), FIELD(LoopSound), METHOD(StartMotor), METHOD(StopMotor),
        METHOD(StartLoop), METHOD(StopLoop))
