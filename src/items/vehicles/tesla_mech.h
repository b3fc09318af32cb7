#pragma once
// A walking tesla mech: while on it faces the nearest living unit other than its pilot and plays
// its attack; switched off it stops.
#include "platform/scene/object.h"

class Animator;
class SeatDrive;

class TeslaMech : public Component {
public:
    Ref<Animator> animator;
    Ref<SeatDrive> seatDrive;

    static constexpr const char* ActiveFlag = "Active";

    void OnActive();
    void UnActive();
};
