/*
 * Resolves the combat numbers, names and aiming points that an action fires with. The number
 * getters go through ItemOf, so an action launched by an item's activity reads the item's live
 * values, and otherwise the defaults stored on the action. The owner is looked up again on every
 * call, so a changed item parameter takes effect on the next shot.
 */
#include "items/action_base.h"

#include "items/activity_item.h"
#include "items/item_controller.h"
#include "units/unit.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "units/activity_unit.h"
#include "units/unit.h"

namespace {
// Null both without an activity and with an activity that has no item controller, so callers need
// one test before using their defaults.
const ItemController* ItemOf(const Ref<ActivityItem>& a) { return a ? a->itemController.Get() : nullptr; }
}  // namespace

std::string ActionBase::OwnerCodeName() const {
    if (const ItemController* item = ItemOf(activityItem)) return item->codeName;
    if (activityUnit && activityUnit->unit) return activityUnit->unit->codeName;
    return "";
}

std::string ActionBase::Codename() const { return OwnerCodeName() + "Config"; }

float ActionBase::dmg() const {
    const ItemController* item = ItemOf(activityItem);
    return item ? item->Dmg : dmgDefault;
}

int ActionBase::breakMesh() const {
    const ItemController* item = ItemOf(activityItem);
    return item ? item->ParameterRangeBreakBody : breakMeshDefault;
}

float ActionBase::ForceImpact() const {
    const ItemController* item = ItemOf(activityItem);
    return item ? item->ParameterForceImpact : ForceImpactDefault;
}

MeshMaterial ActionBase::CanBreakMesh() const {
    const ItemController* item = ItemOf(activityItem);
    return item ? item->CanBreakMaterial : CanBreakMaterialDefault;
}

// Chosen by the activity, not by its item: an activity without a marker gives null here and
// directionPointDefault is not tried.
Transform* ActionBase::DirectionPoint() const {
    if (activityItem) return activityItem->DirectionPoint.Get();
    return directionPointDefault.Get();
}

std::vector<Vector2> ActionBase::Points(const std::vector<RaycastHit>& hits) {
    std::vector<Vector2> p;
    p.reserve(hits.size());
    for (const RaycastHit& h : hits) p.push_back(h.point);
    return p;
}

Vector3 ActionBase::CenterPosition() const {
    return center ? center->transform()->position() : transform()->position();
}

// The call that fires adds no time, and any overshoot is dropped. With a reload of 0.5 and frames
// of 0.25, a clock at 0 gives false, false, then true on the third call.
bool ActionBase::Paced(float& clock, float reloadTime) {
    if (clock < reloadTime) {
        clock += Time::deltaTime;
        return false;
    }
    clock = 0;
    return true;
}

REFLECT(ActionBase, Component, FIELD(inUnit), FIELD(dmgDefault), FIELD(breakMeshDefault), FIELD(ForceImpactDefault),
        FIELD(directionPointDefault), FIELD(CanBreakMaterialDefault), FIELD(center), METHOD(OnActiveItem),
        METHOD(OnActiveUnit), METHOD(OnActive), METHOD(EnforceActive))
