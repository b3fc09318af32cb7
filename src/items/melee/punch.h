#pragma once
// A fist or claw of a unit: a trigger circle that hits during the window of each attack cycle
// while its unit fights, never its own unit nor a unit of its own non-zero team. While the trigger
// stays on a part it hits again every DelayStay seconds. Bound to the unit's attack event, it
// stops the walk to strike once the unit's target is within rangeAttack. Its trigger is switched
// off while the unit does not fight.
#include "items/action_base.h"

class CircleCollider;
class BodyParts;

class Punch : public ActionBase {
public:
    Ref<CircleCollider> collider2D;  // own when empty
    bool ReadyFightAWake = false;
    float timeCircleAtk = 0.4f;
    float timeBeginAtk = 0.1f, timeEndAtk = 0.3f;
    float currentReloadAtk = 0;
    bool ReadyFight = false;         // inside the hitting window
    bool isStayAtk = false;
    int isTriggerLayer = 0;          // the "Player" layer when 0
    Ref<ActivityUnit> mainBody;      // the nearest in its parents when empty
    float DelayStay = 0.06f;
    float rangeAttack = 0.6f;        // the unit stops to strike a target this close (main bodies)
    float CurrentStay = 0;

    static constexpr float FxSeconds = 3;

    ActivityUnit* MainBody() const { return mainBody.Get(); }
    void OnActiveUnit(Ref<ActivityUnit> payload) override;
    // Whether the part may be struck by this fist (not its own unit, not a teammate).
    bool MayStrike(const BodyParts* part) const;

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerBegin(Collider* other) override;
    void OnTriggerStay(Collider* other) override;

private:
    void Strike(BodyParts* part, Collider* other);
    bool Fighting() const;
};
