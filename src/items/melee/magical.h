#pragma once
// A spell staff: at its pace it drops its area effect (ObjSpam, set off with Use) on a body part
// chosen at random of the nearest living unit: to its holder (never the holder itself) when held,
// else to the staff. With no living unit it stays ready.
#include "items/action_base.h"
#include "platform/assets/template.h"

class ParticleSystem;
class Unit;

class Magical : public ActionBase {
public:
    float ReloadTime = 1;
    float Casting = 0;  // authored, not used
    Ref<ParticleSystem> particle;
    float currentTimeload = 0;
    bool FightOnStart = true;
    TemplateRef ObjSpam;

    void OnActiveItem(Ref<ActivityItem> payload) override;
    void OnActiveUnit(Ref<ActivityUnit> payload) override;
    virtual void CastSkill(Unit* unit);
    void CastSkillSFX();
    std::string Codename() const override { return OwnerCodeName() + "Magical"; }

protected:
    void Start() override { currentTimeload = FightOnStart ? ReloadTime : 0; }
};
