#pragma once
// A missile launcher: once activated, its rail swings up over RaiseSeconds (the hinge's lower limit
// runs from 0 to −89 degrees, the cable following the rail), then the missile is let go and fired;
// OnLaunch arms what rides on it (the warhead only goes off once it has left the rail).
#include "platform/scene/event_list.h"

class HingeJoint;
class Joint;
class LineRenderer;
class Rocket;

class Hwasong : public Component {
public:
    Ref<HingeJoint> Pivot;     // the launch rail's hinge
    Ref<LineRenderer> GayDay;  // the rail's cable
    Ref<Transform> pivotLine1, pivotLine2;
    Ref<Joint> Fix;  // holds the missile on the rail
    Ref<Rocket> rocket;
    bool isBeginActive = true;  // not yet launched
    EventList<> OnLaunch;

    static constexpr float RaiseSeconds = 6.5f;
    static constexpr float RaisedLower = -89, RaisedUpper = -90;

    void ActiveHwasong();

private:
    void FollowCable();
};
