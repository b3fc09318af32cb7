#pragma once
// What touch control asks of the item menu, which is built on top of it: the menu fills these in
// while its screen lives. Unset, there is no selection and nothing spawns.
#include <string>

#include "platform/base/math.h"
#include "touch/data_spawn.h"
#include "util/hook_table.h"

struct TouchHooks : HookTable<TouchHooks> {
    // The current selection, or null before the first one.
    std::function<const DataSpawn*()> CurrentDataSpawn;
    // True when the selected item is limited and used up (the menu then offers more).
    std::function<bool()> CheckLimitItem;
    // False while the selection's spawn cooldown runs.
    std::function<bool()> DoneCoolDown;
    // Clearance radius for placing the item (the menu answers 1 when it has none).
    std::function<float(const std::string& codeName)> GetAreanDataSpawns;
    // After a spawn: one use of a limited item, and the cooldown starts.
    std::function<void()> UpdateItemLimit;
    std::function<void()> CoolDownStart;
    // A short message over the battle ("Limited Unit").
    std::function<void(const std::string& text, Color color, float seconds)> ShowMessage;
};
