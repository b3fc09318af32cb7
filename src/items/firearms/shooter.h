#pragma once
// A gun's action: an instant hit scan along a thick ray (a tracer flown to the hit for show) or a
// physical projectile launched with a force. A free gun fires at every activation; a held gun and
// a unit's built-in gun fire at the ReloadTime pace.
#include "items/action_base.h"
#include "platform/assets/template.h"
#include "platform/scene/event_list.h"

class ParticleSystem;
class BodyParts;
class ItemController;
class Unit;

// Listeners receive the body part a hit-scan shot damaged.
using ShooterEvent = EventList<Ref<BodyParts>>;

class Shooter : public ActionBase {
public:
    float ReloadTime = 0;
    TemplateRef bulletObj;      // tracer (hit scan) or projectile
    Ref<Transform> pivotSpam;   // muzzle: spawn point and ray origin
    bool Raycast = true;
    bool ProjectileTrigger = false;
    float rangeRayCast = 0;
    float rangeSphereCast = 0;
    float vanTocBullet = 1500;
    int ImpactLayer = 0;
    int BlockLayer = 0;
    Ref<ParticleSystem> particle;
    float currentTimeload = 0;
    bool localArm = false;
    bool SmartArm = false;
    bool FightOnStart = true;
    ShooterEvent OnShootedWithBody;
    EventList<> OnShooted;
    TemplateRef FxImpact;
    float TimeFxImpactDelay = 0.6f;

    static constexpr float DestroyAfterShotSeconds = 3;

    void OnActiveItem(Ref<ActivityItem> payload) override;
    void OnActiveUnit(Ref<ActivityUnit> payload) override;
    void OnActive() override;
    void EnforceActive() override;
    std::string Codename() const override { return OwnerCodeName() + "Config"; }
    // Fires one shot; the spawned projectile in projectile mode, else null.
    virtual SceneObject* Shoot(Vector2 direction, float Vantoc);
    // Seconds a tracer takes from the muzzle to a point at this speed (0 when the speed is not positive).
    static float TracerSeconds(Vector2 from, Vector2 to, float speed);

protected:
    void Start() override;
    // A held gun follows its holder's fight: while the holder attacks a target it keeps activating.
    void Update() override;

private:
    Vector2 Muzzle() const;
    // From the aiming origin through the muzzle (localArm), else along the activity's direction.
    Vector2 ItemDirection() const;
    const ItemController* Item() const;
    SceneObject* HitScan(Vector2 direction, float Vantoc);
    SceneObject* Launch(Vector2 direction, float Vantoc);
    void FlyTracer(Vector2 to, float Vantoc);
    // The shooting unit, whose own parts a shot passes through.
    const Unit* Owner() const;
};

// Turns a gun sprite toward a target, flipped when the target is left of the gun's parent.
class TransformRotateGun : public Component {
public:
    float speed = 5;  // authored, not used

    void OnActiveLocking(Ref<ActivityUnit> activityUnit);
    void OnLockup(Transform* target);
    void View(Transform* target) { OnLockup(target); }
    // The rotation about the depth axis that faces `target` from `gun`, given the parent's x.
    static float FacingAngle(Vector2 gun, Vector2 target, float parentX);
};
