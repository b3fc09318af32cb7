#pragma once
// A head item that turns toward the unit's target enemy (lock-on). Units have no target source
// yet, so it stays as authored until one arrives.
#include "platform/base/math.h"
#include "platform/scene/object.h"

class ActivityUnit;

class TransformRoateHatitem : public Component {
public:
    float speed = 5;  // authored, not used

    // Turns toward the main body of the activity's target enemy, if it has one.
    void OnActiveLocking(Ref<ActivityUnit> activityUnit);
    void OnLockup(Transform* target);
    // +1 when the point lies to the right of this object's parent, -1 to the left, 0 level.
    float View(Vector3 target) const;
};
