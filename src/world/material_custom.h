#pragma once
// The hit points of a destructible thing that is not a unit: map blocks, building pieces, TNT and
// fuel barrels. Damage is lowered by the resistance; the death callbacks run once per life; a
// fire, once lit, keeps taking hit points at its own pace until they are gone.
#include "platform/assets/template.h"
#include "platform/scene/event_list.h"
#include "platform/time/routine.h"

class MaterialCustom : public Component {
public:
    // The identity of the material's own scene object, under which the registry finds it.
    int IDMaterial = 0;
    float resistForce = 0;          // what a passing projectile spends on it
    float ratitoResistDamage = 0;   // share of incoming damage that is resisted (1: immune)
    float BreakThrough = 0;         // penetration budget, for a material that belongs to a projectile
    float MaxHp = 100;
    float CurrentHp = 100;          // may go below zero
    EventList<> OnDeath;            // once, when the hit points first reach zero or less
    bool IsDeath = false;
    TemplateRef FireObject;         // shown while burning; none when empty
    Ref<SceneObject> FxFireScale;   // authored, not used
    Ref<SceneObject> _fire;         // the fire being shown
    bool isBurn = false;

    // Full hit points, no fire, and registration with the battle registry (once).
    void Init();
    // The same resets, without registering.
    void Onspawn();
    void TakeDmg(float dmg, float breakThrough = 0);
    // Sets the material burning: at most once per life.
    void Burn(float dmg);
    void DespawnFireEFX();
    void CreatMap() { CurrentHp = MaxHp; }
    void ReBuidMap();
    // Leaves the battle registry (the map is being reset).
    void ClearDataWithResetMap();

    // The burn tick drawn for the current fire, in seconds (0 before any fire).
    float burnTick() const { return burnTick_; }

protected:
    // A new material starts with full hit points.
    void Awake() override { CurrentHp = MaxHp; }

private:
    void Reset();
    Routine Burning(float dmg);
    float burnTick_ = 0;
    RoutineHandle burning_;
};
