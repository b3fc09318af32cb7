/*
 * Hands the reflected Gravity field to the physics engine in Awake.
 */
#include "core/environment_manager.h"

#include "platform/physics/physics.h"
#include "platform/scene/reflect.h"

void EnvironmentManager::Awake() { Physics::SetGravity(Gravity); }

REFLECT(EnvironmentManager, Component, FIELD(Gravity))
