/*
 * Counts currentTime up to RateTime in unscaled frame time, showing the remainder on the way, then
 * despawns the object; OnDespawn zeroes the count for the next use.
 */
#include "items/tools/chest_wheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "platform/widgets/text.h"
#include "pools/game_object_extension.h"

void ChestWheel::Awake() {
    if (!std::isfinite(RateTime) || RateTime <= 0 || RateTime > MaxRateTime) {
        Log::Error("ChestWheel '" + gameObject()->name() + "': RateTime must be finite, above 0 and at most " +
                   std::to_string(int(MaxRateTime)) + "; 35 used");
        RateTime = 35;
    }
}

// With 34.6 seconds left it shows 35, and with 0.4 left it shows 0.
std::string ChestWheel::ShownTime() const { return std::to_string(std::lround(std::max(0.0f, RateTime - currentTime))); }

void ChestWheel::Update() {
    // Tested before the time is added, so the frame that reaches the limit is followed by one that
    // despawns.
    if (currentTime >= RateTime) {
        GameObjectExtension::Despawn(gameObject());
        return;
    }
    if (TextTime) TextTime->SetText(ShownTime());
    currentTime += Time::unscaledDeltaTime;
}

REFLECT(ChestWheel, Component, FIELD(TextTime), FIELD(RateTime), FIELD(currentTime))
