/*
 * Runs each area effect once, at its object's position. Explosion pushes physics bodies on all
 * layers, while the fire and freeze bombs share ShowAndCatch, which shows the visual and returns
 * the unit parts reached. Targets are gathered into a list of refs first and acted on afterwards,
 * so each ref is tested again before use.
 */
#include "items/explosives/area_effects.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "pools/game_object_extension.h"
#include "units/body_parts.h"
#include "units/unit.h"
#include "util/audio_manager.h"
#include "util/extension_physics.h"
#include "util/vibration.h"

void Explosion::Use() {
    Vector3 at = transform()->position();
    std::vector<Ref<RigidBody>> bodies;
    for (Collider* c : Physics::OverlapCircleAll(at, range, Physics::AllLayers))
        if (RigidBody* rb = c->attachedRigidbody()) bodies.emplace_back(rb);
    // The flag covers the visual and the vibration only; the push and the sound happen either way.
    if (isShowFX) {
        GameObjectExtension::SpawnEffect(EffectCodename, at, DurationEffect, SizeEffect.x);
        Vibration::Vibrate(hapticTypes);
    }
    // An impulse acts at once and depends on mass, so light bodies fly off faster than heavy ones.
    for (const Ref<RigidBody>& rb : bodies)
        if (rb) ExtensionPhysics::AddExplosionForce(rb.Get(), Power, Vector2(at), UpwardsModifier, ForceMode::Impulse);
    if (AudioManager::Instance) AudioManager::Instance->Play(CodeName);
}

std::vector<Ref<BodyParts>> UnitPartsEffect::ShowAndCatch() const {
    // Shown even when no part is in range.
    GameObjectExtension::SpawnEffect(EffectCodename, transform()->position(), DurationEffect, SizeEffect.x);
    std::vector<Ref<BodyParts>> parts;
    // Colliders for which TouchedPart gives null are left out, so the list holds parts only.
    for (Collider* c : Physics::OverlapCircleAll(transform()->position(), range, ImpactLayer))
        if (BodyParts* p = StatusItems::TouchedPart(c->gameObject(), true)) parts.emplace_back(p);
    return parts;
}

void FireBomb::Use() {
    // Burning is started through the part's unit, so a part without one is skipped.
    for (const Ref<BodyParts>& p : ShowAndCatch())
        if (p && !p->IsCorrosived && p->mainBody) p->mainBody->TriggerFire(p.Get(), delay, dmg, rate);
}

void FreezeBomb::Use() {
    // Freezing acts on the part directly and needs no unit.
    for (const Ref<BodyParts>& p : ShowAndCatch())
        if (p && !p->IsFreeze) p->StartFreeze();
}

REFLECT(Explosion, EffectBase, FIELD(isShowFX), FIELD(hapticTypes))
REFLECT(UnitPartsEffect, EffectBase, FIELD(ImpactLayer), FIELD(delay), FIELD(dmg), FIELD(rate))
REFLECT(FireBomb, UnitPartsEffect)
REFLECT(FreezeBomb, UnitPartsEffect)
