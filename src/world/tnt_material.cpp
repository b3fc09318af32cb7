/*
 * Turns the breaking of an explosive piece into a blast. OnItemDestroy runs the base class's break
 * and then the virtual Active, which queues the object for destruction, applies the blast and
 * shows the effect. OnInit makes the piece whole again, and OnEnable announces it through the
 * hooks when it is flagged for the list.
 */
#include "world/tnt_material.h"

#include "pools/game_object_extension.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/reflect.h"
#include "util/audio_manager.h"
#include "world/blast.h"
#include "world/material_custom.h"
#include "world/world_hooks.h"

void TNTMaterial::OnEnable() {
    DestroyCtyMaterial::OnEnable();
    if (AddFromListTNT) CallHook(WorldHooks::Get().AddTNTSpawn, this);
}

// Collider, picture, body and material are each optional and restored independently. Writing the
// material's fields directly refills it without registering it again.
void TNTMaterial::OnInit(const std::vector<Vector3>&) {
    if (Col) Col->SetEnabled(true);
    if (Visual) Visual->SetEnabled(true);
    if (rgBody) rgBody->SetSimulated(true);
    if (MaterialCustom* m = Body()) {
        m->IsDeath = false;
        m->isBurn = false;
        m->CurrentHp = m->MaxHp;
        m->DespawnFireEFX();
    }
}

void TNTMaterial::OnItemDestroy() {
    // Gone already: a chain and the detonate-all button may both reach it in one frame.
    if (gameObject()->IsDestroyQueued()) return;
    DestroyCtyMaterial::OnItemDestroy();
    Active(RangeExplosion);
}

void TNTMaterial::Active(float Range) {
    // Stored before the object is queued for destruction; the blast and the effect both use this
    // position.
    currentPos = transform()->position();
    // Going before the blast, so a chain that comes back here finds it gone.
    Destroy(gameObject());
    Blast::Apply({currentPos, Range, RangeExplosion, DmgExplosion, PowerExplosion, layerCell});
    // The sound belongs to this branch: without an effect template the blast makes no sound
    // either.
    if (FX_Impact) {
        SceneObject* fx = GameObjectExtension::Spawn(FX_Impact.Get(), currentPos);
        fx->transform()->SetLocalScale({ScaleFX, ScaleFX, ScaleFX});
        GameObjectExtension::DespawnDelay(fx, FxSeconds);
        if (AudioManager::Instance) AudioManager::Instance->Play(NameSoundImpact);
    }
}

// Reads the live position, not currentPos, because the fuel barrel calls this before Active has
// stored it.
void TNTMaterial::Burn(float Range, float dameBurn) { Blast::Burn(transform()->position(), Range, dameBurn); }

REFLECT(TNTMaterial, DestroyCtyMaterial, FIELD(FX_Impact), FIELD(ScaleFX), FIELD(NameSoundImpact), FIELD(layerCell),
        FIELD(RangeExplosion), FIELD(DmgExplosion), FIELD(PowerExplosion), FIELD(AddFromListTNT), FIELD(currentPos),
        FIELD(DameBurn), FIELD(RangeBurn), METHOD(OnItemDestroy));
