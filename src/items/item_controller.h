#pragma once
// An item the player spawns (guns, blades, gadgets): its combat parameters, the hand pose it takes
// when a unit holds it, and the activation event its action components listen to. The activity
// (ActivityItem) fires that event when the player presses the panel's buttons.
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "items/item_enums.h"
#include "platform/base/math.h"
#include "platform/scene/event_list.h"
#include "pools/base_item_controller.h"
#include "pools/pool_object.h"
#include "units/anim_weapons.h"

class ActivityItem;
class Collider;
class FixedJoint;
class Grabbing;
class RelativeJoint;
class RigidBody;
class SpriteRenderer;
class Unit;

using ActivityItemEvent = EventList<Ref<ActivityItem>>;  // listeners receive the activity

class ItemController : public BaseItemController, public IPoolObject {
public:
    std::string id;          // GUID + UTC date and time, given when the pool makes it
    Vector2 OriginSize{1, 1};
    Ref<SpriteRenderer> model;
    Ref<RigidBody> Rg;       // the main body; the own object's when empty
    Ref<Transform> body;     // takes the hand pose in SetToArm
    Ref<RelativeJoint> relativeBody;
    Ref<Transform> Hand;
    Ref<Unit> user;
    std::string codeName;
    bool IsTwoHand = false;
    float Dmg = 10;
    float Weight = 1;
    float RangeUse = 1;
    float ParameterPhysic = 1;
    int ParameterRangeBreakBody = 0;
    float ParameterForceImpact = 0;
    ::TypeWeapon TypeWeapon = ::TypeWeapon::Sword;
    AnimWeapons ValueAnimATK_L = AnimWeapons::NONE, ValueAnimATK_R = AnimWeapons::NONE;
    MeshMaterial CanBreakMaterial = MeshMaterial::NONE;
    Vector3 PosSpam, RotSpam, PosSpamL, RotSpamL;
    float angularR = 0, angularL = 0;
    std::vector<Ref<Collider>> collider2Ds;
    std::vector<Ref<FixedJoint>> fixedJoint2Ds;
    std::vector<Ref<RigidBody>> rigi2Ds;
    ActivityItemEvent OnActive;
    EventList<> UnActiveEvent;
    bool weightless = false;  // the weight slider set its bodies' mass

    const std::string& ID() const { return id; }
    Unit* User() const { return user.Get(); }
    bool IsUsed() const { return bool(user); }
    const std::string& CodeName() const { return codeName; }
    ActivityItem* Activity();

    virtual void Create(const std::vector<Vector3>& currentScreenPos);
    void SetWeightless(float ratio);
    void OnActiveItem(ActivityItem* item);
    void UnActive();
    void SetUsed(Unit* unit) { user.Reset(unit); }
    void OnPickup(Unit* unit, Grabbing* grabbing);
    void SetToArmWithJoint(float i);
    void SetToArm(float i);
    void FlipWithUser(Unit* unit);
    void DisPickup();

    void OnSpawn() override {}
    void OnDespawn() override {}
    void OnCreated() override;

    // The item as the state dump shows it.
    Json Describe() const;

protected:
    void Awake() override;

private:
    void SetSimulated(bool on);
    void IgnoreUser(Unit* unit);
    Ref<ActivityItem> activity_;
};
