/*
 * Registers the sound names and the start and stop calls for reflection.
 */
#include "items/vehicles/vehicle_sounds.h"

#include "platform/scene/reflect.h"

REFLECT(VehicleSounds, Component, FIELD(MotorSound), FIELD(LoopSound), METHOD(StartMotor), METHOD(StopMotor),
        METHOD(StartLoop), METHOD(StopLoop))
