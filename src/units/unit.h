#pragma once
// A ragdoll unit: the root of a template whose direct children are its body parts. It owns what
// concerns the whole character: identity and team, total hit points, the one-time death and the
// removal 4 s later, walking, facing and flipping with the joint limits of each facing, the default
// arm animation layers, its parts never colliding with each other, and burning and corrosion
// spreading from part to part.
//
// Hit points fall only through the body parts. Facing is the sign of the root's scale x.
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/event_list.h"
#include "platform/scene/reflect.h"
#include "platform/time/routine.h"
#include "pools/base_item_controller.h"
#include "pools/pool_object.h"
#include "units/anim_weapons.h"

class RigidBody;
class HingeJoint;
class Collider;
class Animator;
class SpriteRenderer;
class ActivityUnit;
class BodyParts;
class Balance;
class Arms;

using ActivityUnitEvent = EventList<Ref<ActivityUnit>>;  // listeners receive the unit's activity

class Unit : public BaseItemController, public IPoolObject {
public:
    std::vector<Ref<HingeJoint>> ArmJoint2Ds;  // limits follow the facing
    std::vector<Ref<HingeJoint>> LegJoint2Ds;
    // Limits per facing: x upper, y lower (degrees); R while facing right, L otherwise.
    Vector2 AngleArmR, AngleArmL, AngleLegR, AngleLegL;
    float movementForce = 0;         // walking push factor
    Ref<RigidBody> rgMainMovement;   // the main body: its position is the unit's
    std::string id;                  // GUID + UTC date and time, given when the pool makes it
    int teamID = 0;                  // 0: no team
    float MaxHp = 100;
    float currentHp = 0;
    bool isDeath = false;
    std::string codeName;
    Ref<Arms> RighHand, LeftHand;
    Ref<ActivityUnit> activityUnit;  // its own object's when empty
    std::vector<Ref<BodyParts>> bodyParts;  // a part leaves when it breaks off
    std::vector<Ref<Collider>> ignoreCollisions;
    Ref<Animator> MainAnim;
    std::vector<Ref<Balance>> balances;
    std::vector<Ref<Arms>> arms;
    ActivityUnitEvent OnDie;
    ActivityUnitEvent OnInit;
    bool IsSeat = true;              // a vehicle seat may fasten it
    float xDir = 0;                  // walking direction; 0 stands still
    Ref<SpriteRenderer> TeamRenderer;
    AnimWeapons DefaultAnimationR = AnimWeapons::PunchArmR;
    AnimWeapons DefaultAnimationL = AnimWeapons::PunchArmL;
    Color BurnColor{0.45f, 0.3f, 0.25f, 1};
    Color AcidColor{0.55f, 0.85f, 0.3f, 1};

    static constexpr float RemovalDelay = 4;  // seconds from death to removal

    // Position of the main body (the unit's own position while it has none).
    Vector2 PosMain() const;
    const std::string& ID() const { return id; }
    int TeamID() const { return teamID; }
    float CurrentHp() const { return currentHp; }
    const std::string& CodeName() const { return codeName; }
    bool isRightHandAlive() const;
    bool isLeftHandAlive() const;
    float xDirView() const;
    Vector3 DirectionMain() const;
    // The first part in bodyParts whose BodyPartsID is ID, or null.
    BodyParts* GetBodyParts(const std::string& ID) const;
    // Whether the removal after death is still to come.
    bool RemovalPending() const { return removal_.running(); }

    void OnSpawn() override {}
    void OnDespawn() override {}
    void OnCreated() override;
    // Set-up by whoever spawns the unit, right after the registry spawned it.
    void InitAwake();

    // The only way hit points change; at 0 or below the death sequence runs once.
    void UpdateHp(float value);
    void OnShockDeath();
    void OnRevivalP();
    // Brings a dead unit back and calls off its removal.
    void Revival();
    // Takes the unit out of the battle for good: things the pools lent it go back, its panel
    // closes, and the object is destroyed (so every search and list of the registry drops it).
    void RemoveNow();
    void SetTeamID(int i);
    virtual void SetDefaultAnimation();
    void UpdateAnimAtkOrWalk(bool atk);
    virtual void Move();
    void UpdateAngleJoint(float direction);
    // Mirrors the unit about its main body.
    void Flip(float Dir);
    // Every part still on the unit is frozen in place (the unit panel's freeze).
    bool IsPinned() const;
    // Gives the whole unit this scale (a negative x faces it left), about its main body.
    void SetScale(Vector3 scale);
    void SetDrag(bool act);
    void RemoveInChilden(BodyParts* body);
    void IgnoreAll();
    // The unit's parts stop (or, with ignore false, start again) touching the collider.
    void IgnoreCollisionsWithBodys(Collider* collider, bool ignore = true);
    // Sets a part burning; the fire spreads to the neighbours in waves.
    void TriggerFire(BodyParts* _bodyParts, float Delay, float Dmg, float rate);
    // The spreading routines, for owners of their own to start (the spread starts its next waves
    // on the unit).
    Routine StartBurning(Ref<BodyParts> _bodyParts, float Delay, float Dmg, float rate);
    Routine StartAcid(Ref<BodyParts> _bodyParts, float Delay, float Dmg, float rate);

    // The unit as the state dump shows it.
    Json Describe() const;

protected:
    void Start() override;
    void FixedUpdate() override;
    // Gives the animation layer of this name weight 1.
    void SetLayerOn(const std::string& layer);

private:
    static Routine Spread(Ref<Unit> unit, Ref<BodyParts> part, float delay, float dmg, float rate, bool acid);
    Routine Removal();
    // Puts the whole unit to sleep once it has stood still for a while: its motors keep nudging
    // its parts by amounts the physics never counts as rest. A push, a blow or a step wakes it.
    void SleepWhenStill();
    RoutineHandle removal_;
    float stillFor_ = 0;
    std::vector<float> stillAt_;  // rotations of bodyParts when they last came to rest
};
