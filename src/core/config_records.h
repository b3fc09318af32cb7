#pragma once
// Records of the configuration tables under "Config/".
#include <optional>
#include <string>
#include <vector>

#include "platform/base/dict.h"
#include "core/game_enums.h"
#include "core/texture_save.h"

// Every configuration record with a code name; in the tables read as dictionaries it is the key.
struct BaseConfig {
    std::string CodeName;
};

// One item of a menu tab.
struct ConfigItem : BaseConfig {
    // The item is listed in its tab.
    bool IsNormalItem = false;
    std::string TimeHSDString = "NONE";
    std::string ControlTypeString = "CLICK";

    // How the item is placed; the table reader refuses a text that names no placement.
    ControlType ControlTypeEnum() const;
    TypeTimeHSD TimeHSD() const;

    template <typename V> void Visit(V& v) {
        v("CodeName", CodeName);
        v("IsNormalItem", IsNormalItem);
        v("TimeHSDString", TimeHSDString);
        v("ControlTypeString", ControlTypeString);
    }
};

// The items of one menu tab.
struct MemoryItem : BaseConfig {
    std::vector<ConfigItem> ConfigItems;

    // The tab's listed items, in table order.
    std::vector<ConfigItem> ItemsNormal() const;

    template <typename V> void Visit(V& v) {
        v("ConfigItems", ConfigItems);
        v("CodeName", CodeName);
    }
};

// An item handed out: `CodeName` goes to the library type named by `Feature`.
struct DataItem : BaseConfig {
    std::string Feature;

    template <typename V> void Visit(V& v) {
        v("CodeName", CodeName);
        v("Feature", Feature);
    }
};

struct ConfigTimePackage : BaseConfig {
    std::vector<DataItem> ListRewards;
    // Seconds shown by the package clock.
    float EndSecond = 0;
    // Rewarded ads that complete the package.
    float AdsReward = 0;

    template <typename V> void Visit(V& v) {
        v("ListRewards", ListRewards);
        v("EndSecond", EndSecond);
        v("AdsReward", AdsReward);
        v("CodeName", CodeName);
    }
};

struct PackageUnitsConfig : BaseConfig {
    std::vector<std::string> packageUnitsConfig;
    std::vector<std::string> LockItemsConfig;

    template <typename V> void Visit(V& v) {
        v("packageUnitsConfig", packageUnitsConfig);
        v("LockItemsConfig", LockItemsConfig);
        v("CodeName", CodeName);
    }
};

struct NativeAdsData : BaseConfig {
    // Per tab name, the positions in the tab's item list that hold a native ad.
    Dict<std::vector<int>> NativeAdsPositions;

    template <typename V> void Visit(V& v) {
        v("NativeAdsPositions", NativeAdsPositions);
        v("CodeName", CodeName);
    }
};

// The notes of the update popup.
struct RemoteInforUpdateApp {
    std::vector<TextureSave> TextureConfig;
    std::vector<std::string> ContentText;

    // Every picture decoded, in order; none when any of them has no picture.
    std::optional<std::vector<Image>> TextureIcon() const;

    template <typename V> void Visit(V& v) {
        v("TextureConfig", TextureConfig);
        v("ContentText", ContentText);
    }
};
