#pragma once
// A unit's mouth: when the activity fires, a ray from the mouth toward a target enemy in range.
// Devouring has no effect yet; units have no target source, so it never casts.
#include "platform/scene/object.h"

class ActivityUnit;

class Devour : public Component {
public:
    float rangeAttack = 1;
    int ImpactLayer = 0;   // layers the ray looks at
    Ref<Transform> pivot;  // the mouth

    // The activity fired: casts toward the target enemy when it is within rangeAttack.
    void OnActiveUnit(Ref<ActivityUnit> payload);

private:
    Ref<ActivityUnit> activity_;
};
