#pragma once
// A cone weapon (flamethrower, speaker, ray guns): every body part of a living unit inside the
// sector of viewAngle around the aim axis and within range takes the hit, DelayCast after the
// trigger. A unit fires it at its target at the ReloadTime pace; a free item at every activation.
#include "items/action_base.h"
#include "platform/assets/template.h"
#include "platform/scene/event_list.h"
#include "platform/time/routine.h"

class ParticleSystem;
class BodyParts;
class Unit;

class ConeGun : public ActionBase {
public:
    float range = 3;
    int targetMask = 0;      // the "Player" layer when 0
    float viewAngle = 60;    // full cone angle, degrees
    float ReloadTime = 0.5f;
    Ref<ParticleSystem> particle;
    float currentTimeload = 0;
    bool FightOnStart = true;
    TemplateRef FxObj;
    float DelayCast = 0.1f;
    EventList<> OnShooted;
    // The first body part a shot hit of each unit (for modifiers such as gravity and resize).
    EventList<Ref<BodyParts>> OnShootedWithBody;

    static constexpr float FxSeconds = 0.6f;

    void OnActiveItem(Ref<ActivityItem> payload) override;
    void OnActiveUnit(Ref<ActivityUnit> payload) override;
    void OnActive() override { Fire(); }
    void EnforceActive() override { Fire(); }
    std::string Codename() const override { return OwnerCodeName() + "ConeGun"; }
    // Whether a direction lies strictly inside the cone around the axis (degrees).
    static bool InCone(Vector2 axis, Vector2 direction, float viewAngle);

protected:
    void Start() override;

private:
    void Fire();
    Routine Cast(Ref<Unit> shooter);
};
