/*
 * Casts an area effect at a unit once the reload timer is full. A held or loose item looks up its
 * own target through a unit hook, whereas a unit supplies the enemy it already has. Both paths end
 * in the same cast, which spawns the effect on one of the target's parts and sets it off. They
 * share one timer, but the weapon sound belongs to the item path.
 */
#include "items/melee/magical.h"

#include <array>

#include "items/activity_item.h"
#include "items/explosives/effect_base.h"
#include "items/item_controller.h"
#include "platform/render/particle_system.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"
#include "units/activity_unit.h"
#include "units/body_parts.h"
#include "units/unit.h"
#include "units/unit_hooks.h"
#include "util/audio_manager.h"
#include "util/extension_methods.h"

void Magical::OnActiveItem(Ref<ActivityItem> payload) {
    ActionBase::OnActiveItem(payload);
    // The call that fills the timer still returns, so the cast comes on the next one: with
    // ReloadTime 1 and steps of 0.25, four calls load and the fifth casts.
    if (currentTimeload < ReloadTime) {
        currentTimeload += Time::deltaTime;
        return;
    }
    const ItemController* item = payload ? payload->itemController.Get() : nullptr;
    const Unit* holder = item ? item->user.Get() : nullptr;
    Vector3 from = holder ? Vector3{holder->PosMain().x, holder->PosMain().y, 0} : transform()->position();
    float dis = 0;
    Unit* target = CallHook(UnitHooks::Get().GetNearestUnitTo, from, dis, holder);
    // Leaving before the reset keeps the timer full, so the next call searches again at once.
    if (!target) return;
    CastSkill(target);
    CastSkillSFX();
    currentTimeload = 0;
}

void Magical::OnActiveUnit(Ref<ActivityUnit> payload) {
    activityUnit = payload;
    // Without a target the timer does not advance either, so reloading happens while there is an
    // enemy.
    if (!payload || !payload->TargetEnemy() || !payload->unit) return;
    if (currentTimeload < ReloadTime) {
        currentTimeload += Time::deltaTime;
        return;
    }
    currentTimeload = 0;
    payload->unit->UpdateAnimAtkOrWalk(true);
    CastSkill(payload->TargetEnemy());
}

void Magical::CastSkill(Unit* unit) {
    if (!unit) return;
    if (particle) particle->Play();
    std::vector<BodyParts*> parts;
    for (const Ref<BodyParts>& bp : unit->bodyParts)
        if (bp) parts.push_back(bp.Get());
    auto prefab = ObjSpam.Get();
    // The particle has already played by now, even when there is no part or template to drop an
    // effect with.
    if (parts.empty() || !prefab) return;
    BodyParts* at = ExtensionMethods::SimplePickRandom(parts);
    SceneObject* go = GameObjectExtension::Spawn(prefab, at->transform()->position());
    if (EffectBase* e = go ? go->GetComponent<EffectBase>() : nullptr) e->Use();
}

void Magical::CastSkillSFX() {
    static const std::array<const char*, 6> sounds = {"Glock", "M4A1", "AK47", "Remington870", "Minigun", "M40S"};
    const ItemController* item = activityItem ? activityItem->itemController.Get() : nullptr;
    if (!item) return;
    // The sound's name doubles as the item's codeName; an item whose codeName is not in the list
    // casts silently.
    for (const char* s : sounds)
        if (item->codeName == s && AudioManager::Instance) AudioManager::Instance->Play(s);
}

REFLECT(Magical, ActionBase, FIELD(ReloadTime), FIELD(Casting), FIELD(particle), FIELD(currentTimeload),
        FIELD(FightOnStart), FIELD(ObjSpam))
