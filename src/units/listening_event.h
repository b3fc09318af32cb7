#pragma once
// The break-and-destroy notifier of a body part, which ropes look up in the battle registry by
// the part's scene-object id. It registers whenever it is switched on, so instances made while no
// registry existed (the loading scene's warm-up) register once they are spawned in the battle.
#include "platform/scene/event_list.h"

class ListeningEvent : public Component {
public:
    EventList<> DestroyAction;  // the part broke off
    EventList<> OnBreakJoint;   // the physics tore the part's joint

protected:
    void OnEnable() override;
};
