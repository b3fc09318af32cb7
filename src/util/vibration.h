#pragma once
// Short haptic pulses, honouring the player's vibration switch.
#include "platform/audio/haptics.h"

class Vibration {
public:
    // Plays the pattern once unless the switch is off (on when never set).
    static void Vibrate(HapticType type = HapticType::HeavyImpact);
    static bool isAndroid() { return true; }
};
