/*
 * Takes a map block through its life: Create fills the cell, the body's OnDeath leads to
 * OnBlockDestroy, Rebuild brings the block back, and ResetMap returns it to its pool. The death
 * listener is bound while the block stands and unbound once it breaks or leaves the map. Breaking
 * hides the picture's object and the collider but leaves the block's own object in place for a
 * later rebuild.
 */
#include "world/block_module.h"

#include "pools/game_object_extension.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/reflect.h"
#include "platform/time/tween.h"
#include "world/material_custom.h"
#include "world/world_hooks.h"

bool BlockModule::stateBody() const { return body && body->CurrentHp <= 0; }

void BlockModule::BindDeath() {
    // One binding at a time: a rebuild of a block that never broke must not make it break twice.
    UnbindDeath();
    if (body) deathListener_ = body->OnDeath.AddListener([this] { OnBlockDestroy(); });
}

void BlockModule::UnbindDeath() {
    if (body && deathListener_) body->OnDeath.RemoveListener(deathListener_);
    deathListener_ = 0;
}

void BlockModule::ShowIntact() {
    if (!Visual) return;
    Visual->gameObject()->SetActive(true);
    if (!StateHp.empty()) Visual->sprite = StateHp[0];
}

void BlockModule::Create(std::shared_ptr<DataMaterial> dataMaterial) {
    data = std::move(dataMaterial);
    ShowIntact();
    if (Col) Col->SetEnabled(true);
    if (body) body->Init();
    BindDeath();
}

void BlockModule::OnBlockDestroy() {
    // Unbound first, so that more damage to a broken block cannot spawn a second effect or list
    // the block twice.
    UnbindDeath();
    if (FxImpact) {
        SceneObject* fx = GameObjectExtension::Spawn(FxImpact.Get(), transform()->position());
        GameObjectExtension::DespawnDelay(fx, DestroyFxSeconds);
    }
    if (Visual) Visual->gameObject()->SetActive(false);
    if (Col) Col->SetEnabled(false);
    CallHook(WorldHooks::Get().AddBlockModuleOnDes, this);
}

void BlockModule::TakeDmg(float Dmg, float Through) {
    if (body) body->TakeDmg(Dmg, Through);
}

void BlockModule::Rebuild(float timeDelay) {
    if (!Visual) return;
    Transform* visual = Visual->transform();
    // The picture is moved up before it is shown, and only the drop is seen. With a timeDelay of 1
    // the block is solid again at about 1.01 s and its picture lands at about 1.41 s.
    Tweens::LocalMoveY(visual, RiseHeight, RiseSeconds).SetDelay(timeDelay).OnComplete([this, visual] {
        ShowIntact();
        BindDeath();
        if (body) body->ReBuidMap();
        if (Col) Col->SetEnabled(true);
        Tweens::LocalMoveY(visual, 0, DropSeconds).SetEase(Ease::Linear);
    });
}

void BlockModule::ResetMap() {
    data.reset();
    if (body) body->ClearDataWithResetMap();
    UnbindDeath();
    if (Visual) {
        // A rebuild still under way would leave the picture off its cell when the block is reused.
        Tweens::Kill(Visual->transform());
        // Only y is tweened, so only y is put back to 0.
        Vector3 p = Visual->transform()->localPosition();
        Visual->transform()->SetLocalPosition({p.x, 0, p.z});
    }
    ShowIntact();
    if (Col) Col->SetEnabled(true);
    GameObjectExtension::Despawn(gameObject());
}

REFLECT(BlockModule, Component, FIELD(stateBlock), FIELD(body), FIELD(StateHp), FIELD(Visual), FIELD(Col),
        FIELD(FxImpact), METHOD(OnBlockDestroy), METHOD(Rebuild), METHOD(ResetMap));
