#pragma once
// The hit cool-down of a melee weapon: touching a unit moves the weapon to the blocked layer
// (which does not meet units), and once DurationDelayAtk has passed it is back on the striking
// layer. Both layers are named ones of their own ("MeleeStrike", "MeleeBlocked"), so no blast or
// map query mistakes a weapon for a map cell or the ground.
#include "platform/scene/object.h"

class DurationMelee : public Component {
public:
    bool isStartAwake = true;     // go to the striking layer when first started
    float DurationDelayAtk = 0.5f;
    float currentDelayAtk = 0;
    int layerMaskImpact = -1;     // layer numbers; the named layers when left at -1
    int layerMaskBlock = -1;
    int isLayerPlayer = 0;        // layers of what blocks it; the "Player" layer when 0

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionBegin(const Collision& collision) override;
};
