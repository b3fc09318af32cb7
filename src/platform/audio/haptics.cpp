/*
 * Logs each requested pulse with its game time and frame, keeping the newest 1024, and reports the
 * log as JSON. Nothing here drives a motor, so Supported answers false.
 */
#include "platform/audio/haptics.h"

#include "platform/audio/bounded_log.h"
#include "platform/time/time.h"

namespace {
BoundedLog<HapticRecord>& Pulses() {
    static BoundedLog<HapticRecord> log(1024);
    return log;
}
}  // namespace

namespace Haptics {

void Play(HapticType type) { Pulses().Add({type, Time::time, Time::frameCount}); }

bool Supported() { return false; }

const std::deque<HapticRecord>& Record() { return Pulses().entries(); }
size_t PlayCount() { return Pulses().total(); }
// Sets the count behind PlayCount back to 0 as well.
void ClearRecord() { Pulses().Clear(); }

Json RecordJson() {
    Json recent = Json::array();
    // Types are written by their enum names, not as numbers.
    for (auto& r : Record())
        recent.push_back({{"type", reflect::EnumTraits<HapticType>::Table().Name(static_cast<long long>(r.type))},
                          {"time", r.time},
                          {"frame", r.frame}});
    return {{"supported", Supported()}, {"pulses", PlayCount()}, {"recent", recent}};
}

}  // namespace Haptics
