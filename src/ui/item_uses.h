#pragma once
// The remaining uses of limited items: a stored-settings integer under the item's code name (0 when
// absent). The rewards add to it; the item menu counts it down.
#include <string>

#include "core/game_enums.h"

namespace ItemUses {
int Get(const std::string& codeName);
// Adds n uses (never below 0) and writes the store at once, so a reward is never lost to a crash.
void Add(const std::string& codeName, int n);
// The menu tab that lists the item (NONE when no tab does).
TabType TabOf(const std::string& codeName);
}  // namespace ItemUses
