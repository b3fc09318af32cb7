#pragma once
// A ragdoll unit. Here only what the battle registry reads: identity, team, code name, death
// flag, main position, activity and body parts; life, walking and burning arrive with the units.
#include <string>
#include <vector>

#include "pools/pool_object.h"
#include "pools/base_item_controller.h"

class RigidBody;
class ActivityUnit;
class BodyParts;

class Unit : public BaseItemController, public IPoolObject {
public:
    Ref<RigidBody> rgMainMovement;   // the main body: its position is the unit's
    std::string id;                  // GUID + UTC date and time, given when the pool makes it
    int teamID = 0;                  // 0: no team
    std::string codeName;
    bool isDeath = false;
    Ref<ActivityUnit> activityUnit;
    std::vector<Ref<BodyParts>> bodyParts;

    // Position of the main body (the unit's own position while it has none).
    Vector2 PosMain() const;
    const std::string& ID() const { return id; }
    int TeamID() const { return teamID; }
    const std::string& CodeName() const { return codeName; }
    // The first part in bodyParts whose BodyPartsID is ID, or null.
    BodyParts* GetBodyParts(const std::string& ID) const;

    void OnSpawn() override {}
    void OnDespawn() override {}
    void OnCreated() override;
};
