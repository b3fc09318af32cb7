#pragma once
// A missile launcher: once activated, its rail swings up over RaiseSeconds (the hinge's lower limit
// runs from 0 to −89 degrees, the cable following the rail), then the missile is let go and fired;
// OnLaunch arms what rides on it (the warhead only goes off once it has left the rail). A spent
// launcher is not kept for the next spawn: taken back, it goes for good and the pool makes a new one.
#include "platform/scene/event_list.h"
#include "pools/pool_object.h"

class HingeJoint;
class Joint;
class LineRenderer;
class Rocket;

class Hwasong : public Component, public IPoolObject {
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

    void OnSpawn() override {}
    void OnDespawn() override;
    void OnCreated() override {}

private:
    void FollowCable();
};
