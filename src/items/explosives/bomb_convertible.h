#pragma once
// The converter: every unit of a target kind caught in its range is taken out of the battle and
// a unit of codenameConvert (a zombie) rises in its place, on team 3. Each unit turns once, however
// many of its parts are caught.
#include <string>
#include <vector>

#include "items/explosives/effect_base.h"

class Unit;

class BombConvertible : public EffectBase {
public:
    bool isShowFX = true;
    std::vector<std::string> codenamesTarget;
    std::string codenameConvert;
    std::vector<int> mainIDObjConverted;

    static constexpr int ConvertedTeam = 3;
    static constexpr float RiseBelow = 0.25f;  // the new unit stands this much lower

    void Use() override;

protected:
    void OnEnable() override { mainIDObjConverted.clear(); }

private:
    void Convert(Unit* unit);
};
