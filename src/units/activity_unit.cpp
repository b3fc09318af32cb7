#include "units/activity_unit.h"

#include "pools/main_id.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "units/unit.h"
#include "units/unit_hooks.h"
#include "util/extension_methods.h"

void ActivityUnit::Awake() {
    if (!unit) unit.Reset(GetComponent<Unit>());
}

void ActivityUnit::Init() {
    RangeLockAt = RangeLockAtConfig;
    if (attackInAwake) StartAutoAtk();
}

void ActivityUnit::StartAutoAtk() { ReadyFight = !ReadyFight; }

void ActivityUnit::Update() {
    // Fighting units walk forward, the way they face.
    if (ReadyFight && unit) unit->xDir = unit->xDirView();
}

void ActivityUnit::PickUpObj() {
    if (!unit) return;
    Vector2 center = unit->PosMain() + centerPickUp;
    Collider* nearest = nullptr;
    float best = 0;
    for (Collider* c : Physics::OverlapCircleAll(center, RangePickup, isCanPickUp)) {
        Vector3 p = c->transform()->position();
        float d = Vector2::Distance({p.x, p.y}, center);
        if (!nearest || d < best) {
            nearest = c;
            best = d;
        }
    }
    if (nearest)
        CallHook(UnitHooks::Get().GetItem,
            ExtensionMethods::MainID(ExtensionMethods::HighParent(nearest->transform())->gameObject()), false, false);
}

REFLECT(ActivityUnit, Component, FIELD(unit), FIELD(RangeLockAtConfig), FIELD(attackInAwake), FIELD(ReadyFight), FIELD(centerPickUp), FIELD(RangePickup),
        FIELD(isCanPickUp), METHOD(Init), METHOD(StartAutoAtk), METHOD(PickUpObj))
