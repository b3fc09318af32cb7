/*
 * Turns caught units into new ones. Use first gathers the owners of all body parts in range, then
 * hands each to Convert. The same unit can be gathered once per part, and mainIDObjConverted lets
 * only its first turn count.
 */
#include "items/explosives/bomb_convertible.h"

#include <algorithm>

#include "items/item_hooks.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"
#include "units/body_parts.h"
#include "units/status_items.h"
#include "units/unit.h"

void BombConvertible::Use() {
    Vector3 at = transform()->position();
    if (isShowFX) GameObjectExtension::SpawnEffect(EffectCodename, at, DurationEffect, SizeEffect.x);
    std::vector<Ref<Unit>> caught;
    for (Collider* c : Physics::OverlapCircleAll(at, range, Physics::AllLayers)) {
        RigidBody* rb = c->attachedRigidbody();
        if (!rb) continue;
        BodyParts* part = StatusItems::TouchedPart(rb->gameObject(), false);
        // A body with no part found either way is skipped.
        if (!part) part = rb->GetComponent<BodyParts>();
        if (part && part->mainBody) caught.push_back(part->mainBody);
    }
    for (const Ref<Unit>& u : caught)
        if (u) Convert(u.Get());
}

void BombConvertible::Convert(Unit* unit) {
    int id = unit->gameObject()->GetInstanceID();
    if (std::find(mainIDObjConverted.begin(), mainIDObjConverted.end(), id) != mainIDObjConverted.end()) return;
    if (std::find(codenamesTarget.begin(), codenamesTarget.end(), unit->CodeName()) == codenamesTarget.end()) return;
    // Recorded only once the kind has matched; an empty codenamesTarget converts nobody.
    mainIDObjConverted.push_back(id);
    // Read before the unit is removed. At height 2 the new one rises at 1.75; if the hook returns
    // none, the old unit is still gone.
    Vector2 p = unit->PosMain();
    unit->RemoveNow();
    // Gone from this very frame, not only from the next.
    unit->gameObject()->SetActive(false);
    if (Unit* risen = CallHook(ItemHooks::Get().SpamUnit, codenameConvert, Vector3{p.x, p.y - RiseBelow, 0})) {
        risen->InitAwake();
        risen->SetTeamID(ConvertedTeam);
    }
}

REFLECT(BombConvertible, EffectBase, FIELD(isShowFX), FIELD(codenamesTarget), FIELD(codenameConvert))
