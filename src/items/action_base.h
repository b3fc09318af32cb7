#pragma once
// The common base of item and unit actions (fists, cone weapons, spells, guns). An action fired
// by an item's activity uses that item's combat parameters; fired by a unit (or by nothing), its
// own defaults.
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"

class ActivityItem;
class ActivityUnit;

class ActionBase : public Component {
public:
    bool inUnit = false;
    float dmgDefault = 0;
    int breakMeshDefault = 0;
    float ForceImpactDefault = 0;
    Ref<Transform> directionPointDefault;
    MeshMaterial CanBreakMaterialDefault = MeshMaterial::NONE;
    Ref<SceneObject> center;  // aiming origin
    Ref<ActivityItem> activityItem;
    Ref<ActivityUnit> activityUnit;

    virtual void OnActiveItem(Ref<ActivityItem> payload) { activityItem = payload; }
    virtual void OnActiveUnit(Ref<ActivityUnit> payload) { activityUnit = payload; }
    virtual void OnActive() {}
    virtual void EnforceActive() {}
    // The code name of the activity's item (or of the unit) followed by "Config".
    virtual std::string Codename() const;

    float dmg() const;
    int breakMesh() const;
    float ForceImpact() const;
    MeshMaterial CanBreakMesh() const;
    Transform* DirectionPoint() const;
    static std::vector<Vector2> Points(const std::vector<RaycastHit>& hits);

protected:
    // The code name of the item of the activity, else of the unit, else "".
    std::string OwnerCodeName() const;
    // A paced action's clock: true (and the clock restarted) once it has reached the reload time,
    // else the clock runs on by a frame.
    static bool Paced(float& clock, float reloadTime);
    // The aiming origin: `center`, else this object.
    Vector3 CenterPosition() const;
};
