#pragma once
// A one-shot area effect dropped at a point (spells drop them on a unit): what it hits, how hard
// and which visual effect shows it. Use() sets it off.
#include <string>

#include "core/game_enums.h"
#include "platform/base/math.h"
#include "pools/base_item_controller.h"

class EffectBase : public BaseItemController {
public:
    std::string CodeName;
    float Dmg = 0;
    MeshMaterial materialCanBreak = MeshMaterial::NONE;
    int RangeBreak = 0;
    float Power = 0;
    float range = 1;
    std::string EffectCodename = "Explosion";
    float DurationEffect = 1;
    Vector3 SizeEffect{1, 1, 1};

    virtual void Use() {}
    // Spawned by a player: set off at once.
    void OnInit(const std::vector<Vector3>& currentScreenPos) override;
};
