/*
 * The manager is looked up at each play, so a sound asked for while there is none is skipped.
 */
#include "util/sounds_controller.h"

#include "platform/scene/reflect.h"
#include "util/audio_manager.h"

void SoundsController::PlaySound() {
    if (AudioManager::Instance) AudioManager::Instance->Play(CodeName);
}

void SoundsController::Start() {
    if (StatAwake) PlaySound();
}

REFLECT(SoundsController, Component, FIELD(CodeName), FIELD(StatAwake), FIELD(Duration), METHOD(PlaySound))
