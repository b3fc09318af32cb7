#pragma once
// Haptic feedback: typed short pulses. A phone build plays the platform's pattern for each type;
// on the desktop nothing vibrates. Every pulse asked for is recorded for tests and the state dump.
#include <cstddef>
#include <deque>

#include "platform/scene/reflect.h"

enum class HapticType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };
REFLECT_ENUM(HapticType, Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact);

struct HapticRecord {
    HapticType type = HapticType::Selection;
    double time = 0;  // Time::time
    int frame = 0;    // Time::frameCount
};

namespace Haptics {
void Play(HapticType type);
// Whether this device can vibrate at all (false on the desktop).
bool Supported();

const std::deque<HapticRecord>& Record();
size_t PlayCount();
void ClearRecord();
// {"supported": false, "pulses": N, "recent": [{"type": "HeavyImpact", "time": .., "frame": ..}]}
Json RecordJson();
}  // namespace Haptics
