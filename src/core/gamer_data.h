#pragma once
// The player's record, stored as JSON under "GAMERDATA": the item library, timed packages, new and
// unlocked items, and the custom units.
#include <optional>
#include <string>
#include <vector>

#include "core/data_mod.h"
#include "platform/base/dict.h"
#include "core/game_enums.h"

struct ItemSave {
    // The expiry date text, or "NONE" for never.
    std::string NgayHetHan = "NONE";
    std::string CodeName;

    // True once the expiry moment is reached; never for "NONE" or a text that is no date.
    bool IsDaHetHan() const;

    template <typename V> void Visit(V& v) {
        v("NgayHetHan", NgayHetHan);
        v("CodeName", CodeName);
    }
};

// One library type: the items the player owns in that category.
struct LibrarySave {
    std::vector<ItemSave> items;
    std::string CodeName;

    // Appends the item unless the type already holds that code name.
    void AddItem(const std::string& codeName);
    bool Contains(const std::string& codeName) const;

    template <typename V> void Visit(V& v) {
        v("items", items);
        v("CodeName", CodeName);
    }
};

// Progress of one timed package.
struct TimePackage {
    float CurrentTime = 0;
    // Rewarded ads watched for the package.
    float CurrentReward = 0;
    std::string BundleStateString = "Running";
    std::string CodeName;

    // A text that names no state reads as Running.
    BundlState BundleState() const;
    void SetBundleState(BundlState state);
    static TimePackage Fresh(const std::string& codeName);

    template <typename V> void Visit(V& v) {
        v("CurrentTime", CurrentTime);
        v("CurrentReward", CurrentReward);
        v("BundleStateString", BundleStateString);
        v("CodeName", CodeName);
    }
};

class GamerData {
public:
    Dict<LibrarySave> libraryItems;
    Dict<TimePackage> timePackages;
    std::vector<std::string> ItemNews;
    std::vector<std::string> UnlockItem;
    std::vector<std::string> UnlockItemDaily;
    Dict<DataMod> AllMods;

    // A new player's record: a new user id, the default library and one package per configured one.
    static GamerData Create();
    // The record of a JSON text; throws record_json::RecordError when the text is not a record.
    static GamerData FromJson(std::string_view text);
    // Writes the record as it is (the repairs are the saver's, see Repair); the second form into
    // `out`, reusing its room.
    std::string ToJson() const;
    void ToJson(std::string& out) const;

    const std::optional<std::string>& UserID() const { return userId; }
    // The library and the packages, repaired first (a repair saves the record).
    Dict<LibrarySave>& LibraryItems();
    Dict<TimePackage>& TimePackages();
    // Replaces a library with fewer types than there are configured packages by the default one,
    // and gives a record without packages one per configured package. True when anything changed.
    bool Repair();

    // The library type, added empty when missing (not saved).
    LibrarySave& GetLibrarySave(const std::string& type);
    // Adds the item to an existing library type and marks it new (again, if it already was).
    void AddElement(const std::string& typeMod, const std::string& codename);
    // Removes one "new" mark of the item and saves; nothing when it has none.
    void RemoveNewItem(const std::string& codename);
    // A new mod owned by `_userID`, or by this record's user when that is empty; not added.
    DataMod AddDataMods(TabType tabType, const std::string& CodeNameDefault, const std::string& _userID) const;
    void AddOrCreateDataMod(const DataMod& dataMod);
    void Deleted(const std::string& modID);
    void SetEnableInGame(const std::string& id, bool enable);

    template <typename V> void Visit(V& v) {
        // Written first like the read-only views below; read back too, so the owner of the mods
        // made before a restart is still recognised as the player.
        v("UserID", userId);
        v.Property("LibraryItems", [&]() -> const Dict<LibrarySave>& { return libraryItems; });
        v.Property("TimePackages", [&]() -> const Dict<TimePackage>& { return timePackages; });
        v("libraryItems", libraryItems);
        v("timePackages", timePackages);
        v("ItemNews", ItemNews);
        v("UnlockItem", UnlockItem);
        v("UnlockItemDaily", UnlockItemDaily);
        v("AllMods", AllMods);
    }

private:
    bool RepairLibrary();
    bool RepairPackages();
    std::optional<std::string> userId;
};
