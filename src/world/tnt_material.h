#pragma once
// An explosive piece. When its hit points run out (or the detonate-all button reaches it) it
// breaks like any building piece and then blasts everything around it; other explosives in
// range die of the blast and go off in the same frame.
#include <string>
#include <vector>

#include "platform/assets/template.h"
#include "world/destroy_cty_material.h"

class TNTMaterial : public DestroyCtyMaterial {
public:
    TemplateRef FX_Impact;
    float ScaleFX = 2;
    std::string NameSoundImpact;
    int layerCell = 0;  // layers of map cells
    float RangeExplosion = 0;
    float DmgExplosion = 0;
    float PowerExplosion = 0;
    bool AddFromListTNT = false;  // listed for the detonate-all button when switched on
    Vector3 currentPos;
    float DameBurn = 0;
    float RangeBurn = 0;

    // Armed again: picture and collider on, body simulating, full hit points, no fire. The
    // gesture's points are not kept.
    void OnInit(const std::vector<Vector3>& currentScreenPos) override;
    void OnItemDestroy() override;
    // The explosion over `Range`.
    virtual void Active(float Range);
    using DestroyCtyMaterial::Active;
    // Sets burning every material within Range.
    void Burn(float Range, float dameBurn);

    static constexpr float FxSeconds = 3;

protected:
    void OnEnable() override;
};
