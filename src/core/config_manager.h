#pragma once
// The configuration catalog: the JSON text assets under "Config/", read once at start-up into
// tables that the rest of the game looks things up in.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/config_records.h"
#include "core/gamer_data.h"

// A table that is missing or not well formed: the message names the asset and the position.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ConfigManager {
public:
    static ConfigManager& Instance();

    // "TextureDefault": default pictures by code name ("Icon" + template code name for icons).
    Dict<TextureSave> TextureConfig;
    // "MemoryItem": the items of each menu tab, by tab name.
    Dict<MemoryItem> memoryConfig;
    // "DefaultLibraryItems": a new player's library, by library type.
    Dict<LibrarySave> defaultSave;
    // "TimePackages": the timed packages, by package code name.
    Dict<ConfigTimePackage> timePackages;
    // "PackageUnits".
    std::vector<std::string> packageUnits;
    std::vector<std::string> lockItems;
    // "NativeAdsInBattle": per tab name, the list positions of native ads.
    Dict<std::vector<int>> nativeAds;
    // Never filled; the update popup reads "UpdateAppInfor" instead.
    ::RemoteInforUpdateApp remoteInforUpdateApp;

    // Reads every table; on a missing or malformed one throws ConfigError and keeps the old tables.
    void ReadAllConfigs();
    // The text of the resource `path` + `configFileName`; none when missing.
    static std::optional<std::string> ReadConfigTextAsset(const std::string& configFileName,
                                                          const std::string& path = "Config/");
    // The notes of the update popup from "UpdateAppInfor"; throws ConfigError like the tables.
    ::RemoteInforUpdateApp RemoteInforUpdateAppLocal() const;

    const Dict<TextureSave>& TextureConfigs() const { return TextureConfig; }
    const Dict<MemoryItem>& MemoryConfigs() const { return memoryConfig; }
    const Dict<LibrarySave>& DefaultSave() const { return defaultSave; }
    const Dict<ConfigTimePackage>& TimePackages() const { return timePackages; }
    const Dict<std::vector<int>>& NativeAds() const { return nativeAds; }
    const std::vector<std::string>& PackageUnits() const { return packageUnits; }
    const std::vector<std::string>& LockItems() const { return lockItems; }
    const ::RemoteInforUpdateApp& RemoteInforUpdateApp() const { return remoteInforUpdateApp; }
};
