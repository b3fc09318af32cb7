#include "ui/item_uses.h"

#include "core/config_manager.h"
#include "platform/storage/settings.h"
#include "util/enum_text.h"

namespace ItemUses {

int Get(const std::string& codeName) { return StoredSettings::GetInt(codeName, 0); }

void Add(const std::string& codeName, int n) {
    if (codeName.empty()) return;
    StoredSettings::SetInt(codeName, Get(codeName) + n);
    StoredSettings::Save();
}

TabType TabOf(const std::string& codeName) {
    for (const auto& [tab, memory] : ConfigManager::Instance().MemoryConfigs())
        for (const ConfigItem& item : memory.ConfigItems)
            if (item.CodeName == codeName) return ParseEnum<TabType>(tab, TabType::NONE);
    return TabType::NONE;
}

}  // namespace ItemUses
