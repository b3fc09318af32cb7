#pragma once
// A blade or club: a collision on ImpactLayer while the swinging body moves faster than
// StartImpact hurts the body part it struck, by the item's damage plus speed times mass times its
// impact factor; hits are at least DPSTime apart.
#include "core/game_enums.h"
#include "platform/assets/template.h"
#include "platform/scene/event_list.h"
#include "platform/scene/object.h"

class ItemController;
class RigidBody;

class MeleeOnImpactCollider : public Component {
public:
    int ImpactLayer = 0;  // the "Player" layer when 0
    Ref<ItemController> item;  // nearest in its parents when empty
    Ref<RigidBody> rgBody;     // nearest in its parents when empty
    float StartImpact = 2.5f;
    float DPSTime = 0.1f;
    float currentDPSTime = 0;
    TemplateRef FX_Impact;
    float ScaleFX = 1;
    EventList<> OnImpact;  // authored, not invoked
    float defaultDmg = 5, defaultParameterPhysic = 1;
    MeshMaterial defaultmeshMaterial = MeshMaterial::NONE;
    int defaultParameterRangeBreakBody = 0;

    static constexpr float FxSeconds = 1;

    // The damage of a hit at this speed.
    float Damage(float speed) const;

protected:
    void Awake() override;
    void Update() override;
    void OnCollisionBegin(const Collision& collision) override;
};
