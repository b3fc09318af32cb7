/*
 * Switches a building piece between held and loose, and carries out its destruction. Freeze and
 * Active change the joint, the body type and _isFreeze together. Collisions become damage to the
 * body, whose OnDeath runs OnItemDestroy while this component is enabled.
 */
#include "world/destroy_cty_material.h"

#include "pools/game_object_extension.h"
#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/reflect.h"
#include "util/extension_physics.h"
#include "world/material_custom.h"

void DestroyCtyMaterial::Freeze() {
    if (!FreezeStart) return;
    if (fixedJoint) fixedJoint->SetEnabled(false);
    if (rgBody) rgBody->SetBodyType(RigidBodyType::Kinematic);
    _isFreeze = true;
}

void DestroyCtyMaterial::Active() {
    if (fixedJoint) fixedJoint->SetEnabled(true);
    if (rgBody) rgBody->SetBodyType(RigidBodyType::Dynamic);
    _isFreeze = false;
}

void DestroyCtyMaterial::OnEnable() {
    // The id check keeps a second OnEnable from binding twice; OnDisable sets it to 0 so the next
    // enable binds again.
    if (body && !deathListener_) deathListener_ = body->OnDeath.AddListener([this] { OnItemDestroy(); });
    if (chucks) chucks->SetActive(false);
}

void DestroyCtyMaterial::OnDisable() {
    if (body && deathListener_) body->OnDeath.RemoveListener(deathListener_);
    deathListener_ = 0;
}

void DestroyCtyMaterial::OnCollisionBegin(const Collision& collision) {
    if (body) body->TakeDmg(ExtensionPhysics::DmgWithF(1, collision));
}

void DestroyCtyMaterial::OnItemDestroy() {
    if (Visual) Visual->SetEnabled(false);
    if (Col) Col->SetEnabled(false);
    if (rgBody) rgBody->SetSimulated(false);
    if (chucks && Random::Range(0, 2) == 0) chucks->SetActive(true);
    if (IsDespawn)
        for (const Ref<Collider>& c : CrackColliderWalls)
            if (c) GameObjectExtension::DespawnDelay(c->gameObject(), DeSpawmDelay);
    // HomeController answers by calling Active on its pieces, this one included, which clears
    // _isFreeze. Pieces of that house that break later therefore no longer invoke TakeDame. The
    // simulation switched off above is not switched on again by Active.
    if (FreezeStart && _isFreeze) TakeDame.Invoke();
}

REFLECT(DestroyCtyMaterial, BaseItemController, FIELD(body), FIELD(StateHp), FIELD(Visual), FIELD(Col), FIELD(chucks),
        FIELD(rgBody), FIELD(fixedJoint), FIELD(CrackColliderWalls), FIELD(IsDespawn), FIELD(DeSpawmDelay),
        FIELD(FreezeStart), FIELD(TakeDame), FIELD(_isFreeze), METHOD(Freeze), METHOD(Active), METHOD(OnItemDestroy));
