/*
 * Kills a unit on contact: the touched object must pass the layer mask and the list of spared ids,
 * then a hook finds the body part behind it, and that part's unit dies unless it is spared too.
 */
#include "units/dead_effect_impact.h"

#include <algorithm>

#include "platform/physics/collision.h"
#include "platform/scene/reflect.h"
#include "units/body_parts.h"
#include "units/unit.h"
#include "units/unit_hooks.h"

void DeadEffectImpact::OnCollisionBegin(const Collision& collision) {
    SceneObject* other = collision.otherObject();
    // Bit test: layer 3 needs mask bit 8, and a mask of 0 matches nothing.
    if (!other || !((ImpactLayer >> other->layer()) & 1)) return;
    int id = other->GetInstanceID();
    if (std::find(IdImpacteds.begin(), IdImpacteds.end(), id) != IdImpacteds.end()) return;
    BodyParts* part = CallHook(UnitHooks::Get().SearchBodyParts, std::to_string(id), true);
    if (!part || !part->MainBody()) return;
    Unit* unit = part->MainBody();
    if (std::any_of(UnitImpacteds.begin(), UnitImpacteds.end(), [unit](const Ref<Unit>& u) { return u.Get() == unit; }))
        return;
    unit->OnShockDeath();
}

REFLECT(DeadEffectImpact, Component, FIELD(ImpactLayer), FIELD(UnitImpacteds), FIELD(IdImpacteds))
