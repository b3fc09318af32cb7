/*
 * Reads and writes the counts straight in the stored settings, and finds an item's tab by
 * searching the configs.
 */
#include "ui/item_uses.h"

#include <algorithm>
#include <limits>

#include "core/config_manager.h"
#include "platform/storage/settings.h"
#include "util/enum_text.h"

namespace ItemUses {

int Get(const std::string& codeName) { return StoredSettings::GetInt(codeName, 0); }

// A negative n takes uses away: with 2 left, n = -5 gives -3, which is stored as 0.
void Add(const std::string& codeName, int n) {
    if (codeName.empty()) return;
    // Held to what the store can keep, so no total, however large, wraps round.
    const long long total = std::clamp<long long>(static_cast<long long>(Get(codeName)) + n, 0, std::numeric_limits<int>::max());
    StoredSettings::SetInt(codeName, static_cast<int>(total));
    StoredSettings::Save();
}

TabType TabOf(const std::string& codeName) {
    // The first tab met wins when a code name is listed in several.
    for (const auto& [tab, memory] : ConfigManager::Instance().MemoryConfigs())
        for (const ConfigItem& item : memory.ConfigItems)
            if (item.CodeName == codeName) return ParseEnum<TabType>(tab, TabType::NONE);
    return TabType::NONE;
}

}  // namespace ItemUses
