#pragma once
// Authored per-item settings of the item menu.
#include <string>

struct ItemCoolDown {
    std::string CodeName;
    float TimeCoolDown = 0;  // seconds between two spawns
};

struct AreanDataSpawn {
    std::string CodeName;
    float Range = 1;  // the clearance a placed item needs around it
};
