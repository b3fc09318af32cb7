#pragma once
// A unit's activity: what the unit panel and the battle registry operate on. Automatic attack
// (with its begin and end events and the per-frame attack event the unit's weapons listen to),
// the attack range and its fading circle, the target enemy, team, flip, drag, freezing a part,
// the follow camera and the pick-up query.
//
// While automatic attack is on the unit keeps the nearest hostile living unit within its range as
// its target, turns to face it and walks the way it faces; its weapons stop the walk to strike.
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/event_list.h"
#include "platform/scene/object.h"
#include "platform/time/tween.h"
#include "pools/pool_object.h"

class Unit;
class BodyParts;
class SpriteRenderer;
class RigidBody;
class ActivityUnit;

class ActivityUnit : public Component, public IPoolObject {
public:
    using Event = EventList<Ref<ActivityUnit>>;

    Ref<Unit> unit;               // the unit; its own object's when empty
    int MaxTeamID = 9;            // highest team number the panel offers
    float RangeLockAtConfig = 3;  // attack range at set-up
    bool attackInAwake = false;   // switch automatic attack on at set-up
    Vector2 centerPickUp;         // pick-up centre, from the unit's main body
    float RangePickup = 1;        // pick-up radius
    Ref<SpriteRenderer> FxRangeAtk;  // the circle that shows the attack range
    Event OnAutoAtk;              // every frame while automatic attack is on
    Event BeginAutoAtk, EndAutoAtk;
    int isCanPickUp = 0;          // layers of things that can be picked up
    float RangeLockAt = 0;        // the attack range
    bool ReadyFight = false;      // automatic attack is on
    Ref<Unit> targetEnemy;        // nearest hostile living unit in range while fighting
    Color FxRangeAtkOn{1, 0.25f, 0.2f, 0.55f};

    static constexpr float RangeFadeSeconds = 4.5f;

    // Set-up, from the unit's InitAwake.
    void Init();
    // Toggles automatic attack; the begin or end event fires once per switch.
    void StartAutoAtk();
    // One frame of automatic attack: target, facing, walk, then the attack event.
    void AutoAttack();
    // The range slider: new range, circle shown and fading out.
    void SetRangeAtk(float ratio);
    float GetValueSliderRangeAtk() const { return RangeLockAt; }
    void ShowFXRangeAtk(bool avt);
    void SetTeam(int id);
    void Flip();
    void OnDrag(bool act);
    // Freezes the part in place, or lets it go when it is held so.
    void FreezeBodyParts(BodyParts* bodyParts);
    // Freezes or releases every part of the unit (the panel's freeze button).
    void FreezeAllBodyParts();
    void ClickFollowCameraBattle();
    // Takes the free item nearest to the pick-up centre (as the registry answers it) in hand.
    void PickUpObj();
    // Every part's mass: its authored mass times raito (the panel's weight slider).
    void SetWeightless(float raito);
    float WeightRatio() const { return weightRatio_; }
    // The whole unit's scale; a negative x faces it left.
    void Resize(float x, float y);
    Unit* TargetEnemy() const { return targetEnemy.Get(); }
    // Re-reads the target: the nearest hostile living unit within RangeLockAt, or none.
    void UpdateTarget();

    // A unit back from its pool is a new spawn: its parts weigh what the template says again.
    void OnSpawn() override;
    void OnDespawn() override {}
    void OnCreated() override {}

protected:
    void Awake() override;
    void Update() override;

private:
    Tween fade_;
    float weightRatio_ = 1;
    std::vector<std::pair<Ref<RigidBody>, float>> authoredMass_;  // every part's body, from creation
};
