#pragma once
// The tear-down trigger of a thing ropes are tied to: ropes tied to it listen to OnDesTroy and let
// go when it fires. Templates bind OnCheck to the thing's end; switching the thing off (despawn,
// destroy) fires it too, so nothing stays tied to a thing that is gone.
#include "platform/scene/event_list.h"

class DestroyRope : public Component {
public:
    EventList<> OnDesTroy;

    void OnCheck() { OnDesTroy.Invoke(); }

protected:
    void OnDisable() override { OnCheck(); }
};
