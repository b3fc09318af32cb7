/*
 * Runs a material's hit points through damage, fire and death. Burn starts a routine that calls
 * TakeDmg tick after tick, and the hit that brings the points to zero or less removes the fire
 * picture before the death callbacks run. Init and Onspawn share one reset, but only Init takes
 * the object's ID and announces the material through the hooks.
 */
#include "world/material_custom.h"
#include "world/world_hooks.h"

#include "pools/game_object_extension.h"
#include "platform/base/random.h"
#include "platform/scene/reflect.h"

void MaterialCustom::Reset() {
    IsDeath = false;
    isBurn = false;
    CurrentHp = MaxHp;
    DespawnFireEFX();
    Routines::Stop(burning_);
}

void MaterialCustom::Init() {
    Reset();
    IDMaterial = gameObject()->GetInstanceID();
    CallHook(WorldHooks::Get().AddMaterialCustoms, this);
}

void MaterialCustom::Onspawn() { Reset(); }

void MaterialCustom::ReBuidMap() {
    IsDeath = false;
    CurrentHp = MaxHp;
}

void MaterialCustom::ClearDataWithResetMap() {
    CallHook(WorldHooks::Get().RemoveMaterialCustoms, this);
}

void MaterialCustom::TakeDmg(float dmg, float) {
    // The resisted share is taken off first: with a resistance of 0.25, a hit of 40 costs 40 - 10
    // = 30 points.
    CurrentHp -= dmg - ratitoResistDamage * dmg;
    if (CurrentHp <= 0 && !IsDeath) {
        DespawnFireEFX();
        // Dead before the callbacks run, so a callback that hits the material again cannot kill
        // it a second time.
        IsDeath = true;
        OnDeath.Invoke();
    }
}

void MaterialCustom::Burn(float dmg) {
    if (isBurn) return;
    isBurn = true;
    // Drawn before the routine starts, because Burning reads it for its waits.
    burnTick_ = Random::Range(0.01f, 0.025f);
    burning_ = Routines::Start(this, Burning(dmg));
    if (FireObject)
        _fire.Reset(GameObjectExtension::Spawn(FireObject.Get(), transform()->position(), transform()));
}

Routine MaterialCustom::Burning(float dmg) {
    // The wait comes first, so lighting costs nothing at once. With 10 points, 4 damage and no
    // resistance, the points go 6, 2, -2 and the loop ends after three ticks.
    while (CurrentHp > 0) {
        co_await Wait(burnTick_);
        TakeDmg(dmg);
    }
}

void MaterialCustom::DespawnFireEFX() {
    if (FireObject && _fire) GameObjectExtension::Despawn(_fire.Get());
    // Clearing the reference makes a second call harmless, as when a reset follows a death.
    _fire.Reset();
}

REFLECT(MaterialCustom, Component, FIELD(resistForce), FIELD(ratitoResistDamage), FIELD(BreakThrough), FIELD(MaxHp),
        FIELD(CurrentHp), FIELD(OnDeath), FIELD(IsDeath), FIELD(FireObject), FIELD(FxFireScale), FIELD(isBurn),
        METHOD(Init), METHOD(Burn), METHOD(CreatMap), METHOD(ReBuidMap));
