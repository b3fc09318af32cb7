#pragma once
// The value a press-and-hold button reports, and the event lists that carry it (a vehicle's drive
// value travels the same way from its panel to its wheels).
#include "platform/scene/event_list.h"

struct DataFloatEvent {
    float data = 0;
};

using FloatEvent = EventList<DataFloatEvent>;
