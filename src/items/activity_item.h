#pragma once
// What the item panel operates on: fire once or continuously, hold to fire at a pace, auto-aim
// at the nearest living unit (held in place by a strong target joint), freeze, weight, resize and
// flip. Every frame it turns the item first, then fires what is pending.
#include "platform/scene/object.h"
#include "util/spawn_scale.h"

class ItemController;
class TargetJoint;

// A continuous push down that wakes a released body so it falls.
inline constexpr float ReleasePush = 1;

struct ActivityItemConfig {
    float RangeLookAt = 1000;
};

class ActivityItem : public Component {
public:
    Ref<ItemController> itemController;  // the own object's when empty
    bool IsAutoAtkUIValued = true;
    float MaxWeight = 1000;
    float RangeLookAt = 1000;
    Ref<Transform> DirectionPoint;        // muzzle marker
    float RateReload = 0.3f;
    float currentReload = 0;
    bool isAimming = false;
    bool isActive = false;
    bool isForceActive = false;
    bool DestroyInActivedNoUser = false;
    Ref<TargetJoint> targetJoint2D;

    void Init(const ActivityItemConfig& config) { RangeLookAt = config.RangeLookAt; }
    Vector3 DirectionVector() const;
    void ActiveItem(bool avt, bool isOne);
    // The panel's fire button once.
    void FireOnce() { ActiveItem(true, true); }
    void HoldShoot();
    void UnAcativeItem() { isActive = false; }
    // Off: no aim (its joint removed), no activation.
    void UnActive();
    virtual void OnActive();
    virtual void StartLookAt(bool start);
    virtual void LookAtTarget();
    void Freeze();
    void WeightLess(float ratio);
    void Resize(float x, float y);
    void ResizeUniform(float size) { Resize(size, size); }
    void Flip();

protected:
    void Awake() override;
    void Update() override;
};

// A guided bomb's activity: the aim flag only; the bomb reads it when it goes off.
class BombTargetActivity : public ActivityItem {
public:
    void OnActive() override;
    void StartLookAt(bool start) override { isAimming = start; }
    void LookAtTarget() override {}
};
