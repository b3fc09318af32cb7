/*
 * Reads the stored switch at each call, so changes apply at once.
 */
#include "util/vibration.h"

#include "util/key_save.h"
#include "platform/storage/settings.h"

void Vibration::Vibrate(HapticType type) {
    if (StoredSettings::GetInt(KeySave::VibrationValue, 1) != 0) Haptics::Play(type);
}
