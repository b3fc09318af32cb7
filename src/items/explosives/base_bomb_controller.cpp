/*
 * Carries a dropped bomb from its placement to its return to the pool. OnInit sets the height and
 * arms it through SetStatusStartUp; a contact while IsLife holds runs Detonate, which calls
 * ExplodenFinish and then Active. Active applies the blast and, for an Immediately bomb, goes on
 * through ItemImpact to SetBombDespawn. Effects and shock wave appear at currentPos, so whoever
 * calls ItemImpact must set it first. The steps are virtual, and the special bombs replace some of
 * them.
 */
#include "items/explosives/base_bomb_controller.h"

#include "items/explosives/effect_base.h"
#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "pools/game_object_extension.h"
#include "util/audio_manager.h"
#include "world/blast.h"
#include "world/map_generate_manager.h"

float BaseBombController::DropHeight(float fallback) {
    MapGenerateManager* map = MapGenerateManager::Instance.Get();
    if (!map) return fallback;
    // A start point's height is used as it is and fallback is ignored. Without one, a surface at 5
    // and a fallback of 40 give 45.
    if (Transform* start = map->GetBomberPlaneStart()) return start->position().y;
    // No bomber start on this map: as high above its surface as a bomber would fly.
    return map->PivotSpawn.y + fallback;
}

void BaseBombController::OnInit(const std::vector<Vector3>& currentScreenPos) {
    BaseItemController::OnInit(currentScreenPos);
    float x = WorldList.empty() ? transform()->position().x : WorldList[0].x;
    transform()->SetPosition({x, DropHeight(), 1});
    SetStatusStartUp();
}

void BaseBombController::SetStatusStartUp() {
    IsLife = true;
    if (!NameSoundSpawn.empty() && AudioManager::Instance) AudioManager::Instance->Play(NameSoundSpawn);
    if (Smoke) Smoke->SetActive(true);
}

void BaseBombController::OnCollisionBegin(const Collision&) {
    // Contacts before arming or after SetBombDespawn has cleared IsLife do nothing.
    if (IsLife) Detonate();
}

void BaseBombController::Detonate() {
    ExplodenFinish();
    Active(RangeExplosion);
}

void BaseBombController::Active(float Range) {
    currentPos = transform()->position();
    Blast::Apply({currentPos, Range, RangeExplosion, DmgExplosion, PowerExplosion, layerCell});
    // An UnImmediately bomb stays live and in the scene after this blast, so it can blast again.
    if (typeBomb == TypeBomb::Immediately) ItemImpact();
}

bool BaseBombController::HearImpact() const { return !SoundAppearanceRate || Random::Range(0, 10) <= 3; }

void BaseBombController::ShowImpact() {
    // Without an effect template the impact sound is skipped too.
    if (!FX_Impact) return;
    SceneObject* fx = GameObjectExtension::Spawn(FX_Impact.Get(), currentPos);
    fx->transform()->SetLocalScale({ScaleFX, ScaleFX, ScaleFX});
    GameObjectExtension::DespawnDelay(fx, FxSeconds);
    if (HearImpact() && AudioManager::Instance) AudioManager::Instance->Play(NameSoundImpact);
}

void BaseBombController::SpawnShockWave(const TemplateRef& wave, Vector3 at) {
    if (!wave) return;
    SceneObject* o = GameObjectExtension::Spawn(wave.Get(), at);
    if (auto* e = o->GetComponent<EffectBase>()) e->Use();
    GameObjectExtension::DespawnDelay(o, FxSeconds);
}

void BaseBombController::ItemImpact() {
    ShowImpact();
    if (UseShockWave) SpawnShockWave(explosionWave, currentPos);
    SetBombDespawn();
}

void BaseBombController::SetBombDespawn() {
    // Cleared before the despawn, so a further contact finds the bomb already dead.
    IsLife = false;
    GameObjectExtension::Despawn(gameObject());
}

void BaseBombController::ExplodenFinish() {
    if (Smoke) Smoke->SetActive(false);
}

void BaseBombController::Burn(float Range, float dameBurn) { Blast::Burn(transform()->position(), Range, dameBurn); }

REFLECT(BaseBombController, BaseItemController, FIELD(FX_Impact), FIELD(ScaleFX), FIELD(col), FIELD(explosionWave),
        FIELD(Smoke), FIELD(typeBomb), FIELD(NameSoundImpact), FIELD(NameSoundSpawn), FIELD(MinRelativeVelocity),
        FIELD(RangeExplosion), FIELD(DmgExplosion), FIELD(PowerExplosion), FIELD(BlockToExplodeTotal),
        FIELD(layerCell), FIELD(RangePunch), FIELD(UseShockWave), FIELD(SoundAppearanceRate), FIELD(DameBurn),
        FIELD(RangeBurn), METHOD(SetStatusStartUp), METHOD(ItemImpact), METHOD(ExplodenFinish),
        METHOD(Detonate))
