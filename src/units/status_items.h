#pragma once
// The small contact items that change a unit's state: the acid and heart syringes and the fire
// and freeze triggers. Each acts when a collision of its own collider begins with an object on
// its ImpactLayer, on the body part behind that object (found through the registry).
//
// ImpactLayer defaults to the "Player" layer, looked up by name.
#include "platform/scene/object.h"

class BodyParts;
class Unit;

namespace StatusItems {
// The "Player" layer's mask, by name (0 when the project has no such layer).
int PlayerMask();
bool InMask(int mask, int layer);
// The body part behind a touched object, or null; dead units are skipped when igonesDeath.
BodyParts* TouchedPart(const SceneObject* touched, bool igonesDeath);
}  // namespace StatusItems

class AcidSyringe : public Component {
public:
    int ImpactLayer = StatusItems::PlayerMask();
    float Dmg = 1;
    float delay = 0.5f;

protected:
    void OnCollisionBegin(const Collision& collision) override;
};

class HeartSyringe : public Component {
public:
    int ImpactLayer = StatusItems::PlayerMask();

protected:
    void OnCollisionBegin(const Collision& collision) override;
};

class FireTrigger : public Component {
public:
    int ImpactLayer = StatusItems::PlayerMask();
    float Dmg = 1;
    float delay = 0.2f;
    float rate = 0.15f;
    bool isDestoyCollidion = false;  // despawn after the first contact on ImpactLayer

protected:
    void OnCollisionBegin(const Collision& collision) override;
};

class FreezeTrigger : public Component {
public:
    int ImpactLayer = StatusItems::PlayerMask();
    float Dmg = 0, delay = 0.2f, rate = 0.15f;  // authored, not used

protected:
    void OnCollisionBegin(const Collision& collision) override;
};
