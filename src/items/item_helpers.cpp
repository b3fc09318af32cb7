/*
 * Runs two one-time setups at Start, a delayed event and a set of collision exclusions, and
 * registers the fields of these components for reflection.
 */
#include "items/item_helpers.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/reflect.h"

void PowerBase::Start() { Routines::Start(this, Power()); }

Routine PowerBase::Power() {
    co_await Wait(Delay);
    OnActive.Invoke();
}

void HidenCollieders::Start() {
    if (!thisCol) thisCol.Reset(GetComponent<Collider>());
    if (!thisCol) return;
    // Empty entries are passed over, and a pair that is already ignored is not set again, so
    // duplicates in the list do no harm.
    for (const Ref<Collider>& c : colliders)
        if (c && !Physics::GetIgnoreCollision(thisCol.Get(), c.Get())) Physics::IgnoreCollision(thisCol.Get(), c.Get());
}

REFLECT(PowerBase, BaseItemController, FIELD(Delay), FIELD(OnActive))
REFLECT(HidenCollieders, Component, FIELD(thisCol), FIELD(colliders))
REFLECT(TrapObject, Component, FIELD(codenameConfig), FIELD(dmgDefault), FIELD(breakMeshDefault),
        FIELD(forceImpactDefault), FIELD(canBreakMaterialDefault))
REFLECT(TransformRotateChainsaw, TransformRoateHatitem)
REFLECT(TransformRotateSpeakerBlast, TransformRoateHatitem)
REFLECT(StabbingIteam, Component, FIELD(LuoiKiem))
REFLECT(TorenManager, Component)
