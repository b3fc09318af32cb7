/*
 * Turns the JSON text assets under Config/ into the typed tables of one shared catalog, and
 * resolves text fields of their records into enums and pictures. ReadAllConfigs takes each table
 * through ReadTable, which reports path and record errors as ConfigError, and collects the results
 * in locals before it replaces the members. ReadConfigTextAsset bypasses the tables and returns
 * raw text.
 */
#include "core/config_manager.h"

#include "platform/storage/record_json.h"
#include "platform/assets/resources.h"
#include "platform/base/resets.h"
#include "util/enum_text.h"

namespace {
constexpr const char* ConfigFolder = "Config/";

// The table `name` of the configuration folder, whose top level must be a JSON object.
template <typename T> T ReadTable(const std::string& name) {
    std::string found;
    std::optional<std::string> text;
    // An unusable path throws while a missing asset comes back empty; both end as ConfigError.
    try {
        text = Resources::LoadTextAsset(ConfigFolder + name, &found);
    } catch (const PathError& e) {
        throw ConfigError(ConfigFolder + name + ": " + e.what());
    }
    if (!text) throw ConfigError(ConfigFolder + name + ": the text asset is missing");
    T out{};
    try {
        rapidjson::Document doc;
        record_json::ParseDocument(*text, doc);
        record_json::Path root;
        // An array or a bare number is well-formed JSON too, so the top level is checked before
        // any field is read.
        if (!doc.IsObject()) root.Fail("expected an object");
        record_json::ReadValue(doc, out, root);
    } catch (const record_json::RecordError& e) {
        throw ConfigError(found + ": " + e.what());
    }
    return out;
}

// In the tables read as dictionaries a record's code name is its key, whatever the text says.
template <typename T> Dict<T> ReadKeyedTable(const std::string& name) {
    Dict<T> table = ReadTable<Dict<T>>(name);
    for (auto& [key, record] : table) record.CodeName = key;
    return table;
}
}  // namespace

// Built on first use. The reset hook below assigns a new catalog into this same object, so a held
// reference to it stays valid, though its tables are emptied.
ConfigManager& ConfigManager::Instance() {
    static ConfigManager catalog;
    return catalog;
}

std::optional<std::string> ConfigManager::ReadConfigTextAsset(const std::string& configFileName,
                                                              const std::string& path) {
    // Unlike in ReadTable, a bad path counts as a missing asset here.
    try {
        return Resources::LoadTextAsset(path + configFileName);
    } catch (const PathError&) {
        return std::nullopt;
    }
}

void ConfigManager::ReadAllConfigs() {
    auto textures = ReadKeyedTable<TextureSave>("TextureDefault");
    auto memory = ReadKeyedTable<MemoryItem>("MemoryItem");
    // Checked at load because ControlTypeEnum would turn a misspelt text into CLICK unnoticed. A
    // bad third item of tab "A" is reported at /A/ConfigItems/2/ControlTypeString.
    for (auto& [tab, entry] : memory)
        for (size_t i = 0; i < entry.ConfigItems.size(); i++)
            if (!TryParseEnum<ControlType>(entry.ConfigItems[i].ControlTypeString))
                throw ConfigError(std::string(ConfigFolder) + "MemoryItem: /" + tab + "/ConfigItems/" + std::to_string(i) +
                                  "/ControlTypeString: expected one of CLICK, DRAG, DRAW, USE, not \"" +
                                  entry.ConfigItems[i].ControlTypeString + "\"");
    auto library = ReadKeyedTable<LibrarySave>("DefaultLibraryItems");
    auto packages = ReadKeyedTable<ConfigTimePackage>("TimePackages");
    auto units = ReadTable<PackageUnitsConfig>("PackageUnits");
    auto ads = ReadTable<NativeAdsData>("NativeAdsInBattle");
    // Every table read: replace them together.
    TextureConfig = std::move(textures);
    memoryConfig = std::move(memory);
    defaultSave = std::move(library);
    timePackages = std::move(packages);
    packageUnits = std::move(units.packageUnitsConfig);
    lockItems = std::move(units.LockItemsConfig);
    nativeAds = std::move(ads.NativeAdsPositions);
}

::RemoteInforUpdateApp ConfigManager::RemoteInforUpdateAppLocal() const {
    // Read afresh on each call and not stored in the catalog.
    return ReadTable<::RemoteInforUpdateApp>("UpdateAppInfor");
}

ControlType ConfigItem::ControlTypeEnum() const { return ParseEnum(ControlTypeString, ControlType::CLICK); }

// Not checked at load: an unknown text gives NONE.
TypeTimeHSD ConfigItem::TimeHSD() const { return ParseEnum(TimeHSDString, TypeTimeHSD::NONE); }

std::vector<ConfigItem> MemoryItem::ItemsNormal() const {
    std::vector<ConfigItem> out;
    for (const ConfigItem& item : ConfigItems)
        if (item.IsNormalItem) out.push_back(item);
    return out;
}

// All or nothing, so a picture's index matches its TextureConfig entry. An empty list gives an
// empty vector, not none.
std::optional<std::vector<Image>> RemoteInforUpdateApp::TextureIcon() const {
    std::vector<Image> out;
    for (const TextureSave& t : TextureConfig) {
        auto img = t.Decode();
        if (!img) return std::nullopt;
        out.push_back(std::move(*img));
    }
    return out;
}

namespace {
// Joined during static initialisation; the bool exists only to run the call. After a reset
// ReadAllConfigs must run again.
[[maybe_unused]] const bool kResetJoined = Resets::Join("configuration catalog", [] { ConfigManager::Instance() = ConfigManager(); });
}  // namespace
