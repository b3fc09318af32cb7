#pragma once
// Tells its listeners which object's joint the physics broke.
#include "platform/scene/event_list.h"

using GameObjectUnitEvent = EventList<Ref<SceneObject>>;

class Joint2DBreakDetection : public Component {
public:
    GameObjectUnitEvent OnBreakJoint;

protected:
    void OnJointBreak(Joint* joint) override;
};
