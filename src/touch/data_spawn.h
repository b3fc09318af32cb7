#pragma once
// The item menu's selection: what touch control spawns when the player touches the battle field.
#include <string>

#include "core/game_enums.h"

struct DataSpawn {
    std::string CodeName;
    TabType Type = TabType::NONE;  // the tab it was picked from
    ::ControlType ControlType = ::ControlType::CLICK;
    bool AdValid = false;
    std::string IdMod;  // a custom unit: spawned as its template dressed by the mod
};
