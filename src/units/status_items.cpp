/*
 * Turns contacts of small items into acid, revival, fire or freezing. A handler first filters the
 * touched object by layer, then asks the registry for the body part behind it, and acts on that
 * part or its unit. A null from either step passes through the helpers, so the handlers test the
 * final part.
 */
#include "units/status_items.h"

#include "platform/physics/collision.h"
#include "platform/scene/layers.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"
#include "pools/main_id.h"
#include "units/body_parts.h"
#include "units/unit.h"
#include "units/unit_hooks.h"

namespace StatusItems {
int PlayerMask() { return Layers::GetMask({"Player"}); }

// The range check comes first because shifting by a negative count or by 32 and more is undefined.
// Mask 8 holds layer 3 only.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1; }

BodyParts* TouchedPart(const SceneObject* touched, bool igonesDeath) {
    if (!touched) return nullptr;
    return CallHook(UnitHooks::Get().SearchBodyParts, ExtensionMethods::MainID(touched), igonesDeath);
}

namespace {
// The touched object when it is on the mask, else null.
SceneObject* OnLayer(const Collision& c, int mask) {
    SceneObject* o = c.otherObject();
    return o && InMask(mask, o->layer()) ? o : nullptr;
}
}  // namespace
}  // namespace StatusItems

using namespace StatusItems;

void AcidSyringe::OnCollisionBegin(const Collision& collision) {
    SceneObject* o = OnLayer(collision, ImpactLayer);
    BodyParts* bp = TouchedPart(o, true);
    if (!bp || !bp->mainBody) return;
    // The corrosion runs on the syringe, as the syringe carries it in.
    Routines::Start(this, bp->mainBody->StartAcid(Ref<BodyParts>(bp), delay, Dmg, 0.08f));
}

void HeartSyringe::OnCollisionBegin(const Collision& collision) {
    // Dead units must be found here, as they are the ones to revive.
    BodyParts* bp = TouchedPart(OnLayer(collision, ImpactLayer), false);
    if (bp && bp->mainBody && bp->mainBody->isDeath) bp->mainBody->Revival();
}

void FireTrigger::OnCollisionBegin(const Collision& collision) {
    SceneObject* o = OnLayer(collision, ImpactLayer);
    if (!o) return;
    BodyParts* bp = TouchedPart(o, true);
    // The unit runs the burning itself, so it does not depend on this trigger, which may despawn
    // on the next line.
    if (bp && bp->mainBody) bp->mainBody->TriggerFire(bp, delay, Dmg, rate);
    // Reached even when the touched object has no body part behind it.
    if (isDestoyCollidion) GameObjectExtension::Despawn(gameObject());
}

void FreezeTrigger::OnCollisionBegin(const Collision& collision) {
    BodyParts* bp = TouchedPart(OnLayer(collision, ImpactLayer), true);
    if (bp && !bp->IsFreeze) bp->StartFreeze();
}

REFLECT(AcidSyringe, Component, FIELD(ImpactLayer), FIELD(Dmg), FIELD(delay))
REFLECT(HeartSyringe, Component, FIELD(ImpactLayer))
REFLECT(FireTrigger, Component, FIELD(ImpactLayer), FIELD(Dmg), FIELD(delay), FIELD(rate), FIELD(isDestoyCollidion))
REFLECT(FreezeTrigger, Component, FIELD(ImpactLayer), FIELD(Dmg), FIELD(delay), FIELD(rate))
