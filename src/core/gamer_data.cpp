/*
 * Creates, reads, writes and repairs the player's record, and edits its library, packages and mods
 * in memory. Text is loaded through ParseDocument and then ReadValue, and written back through
 * WriteInto. The repairing getters and RemoveNewItem save through the game controller; the other
 * edits leave saving to their caller. Repair changes the record without saving, so code that is
 * itself saving can call it without starting another save.
 */
#include "core/gamer_data.h"

#include <algorithm>
#include <unordered_map>

#include "core/config_manager.h"
#include "core/game_manager.h"
#include "platform/storage/record_json.h"
#include "platform/base/datetime.h"
#include "platform/base/guid.h"
#include "util/enum_text.h"

namespace {
// Without a live controller the change stays in memory. The result of SaveGame is dropped here, so
// callers do not learn of a failed save.
void SaveThroughGame() {
    if (GameManager::Instance.Get()) GameManager::Instance->SaveGame();
}
}  // namespace

bool ItemSave::IsDaHetHan() const {
    if (NgayHetHan == "NONE") return false;
    // Each distinct expiry text is parsed once.
    static std::unordered_map<std::string, std::optional<DateTime>> parsed;
    auto it = parsed.find(NgayHetHan);
    if (it == parsed.end()) {
        DateTime t;
        // A text that does not parse is kept as nullopt, so it is not tried again and its item
        // counts as not expired.
        it = parsed.emplace(NgayHetHan, DateTime::TryParse(NgayHetHan, t) ? std::optional(t) : std::nullopt).first;
    }
    return it->second && *it->second <= DateTime::Now();
}

bool LibrarySave::Contains(const std::string& codeName) const {
    return std::any_of(items.begin(), items.end(), [&](const ItemSave& i) { return i.CodeName == codeName; });
}

void LibrarySave::AddItem(const std::string& codeName) {
    if (Contains(codeName)) return;
    ItemSave item;
    item.CodeName = codeName;
    items.push_back(std::move(item));
}

BundlState TimePackage::BundleState() const { return ParseEnum(BundleStateString, BundlState::Running); }

void TimePackage::SetBundleState(BundlState state) { BundleStateString = EnumName(state); }

TimePackage TimePackage::Fresh(const std::string& codeName) {
    TimePackage p;
    p.CodeName = codeName;
    return p;
}

GamerData GamerData::Create() {
    GamerData d;
    d.userId = "UserID" + NewGuid() + DateTime::UtcNow().ToString();
    const ConfigManager& config = ConfigManager::Instance();
    d.libraryItems = config.defaultSave;
    // The code is both the map key and the package's own CodeName; RepairPackages fills the map
    // the same way.
    for (const auto& [code, _] : config.timePackages) d.timePackages[code] = TimePackage::Fresh(code);
    return d;
}

GamerData GamerData::FromJson(std::string_view text) {
    GamerData d;
    rapidjson::Document doc;
    record_json::ParseDocument(text, doc);
    record_json::Path root;
    // Fail throws, so ReadValue sees only objects. The text "[]" ends here with the path "/",
    // because the root has no parent.
    if (!doc.IsObject()) root.Fail("expected an object");
    record_json::ReadValue(doc, d, root);
    return d;
}

std::string GamerData::ToJson() const {
    std::string out;
    ToJson(out);
    return out;
}

void GamerData::ToJson(std::string& out) const {
    // The pictures make up nearly all of the text; reserving for them saves regrowing the buffer.
    size_t hint = 4096;
    for (const auto& [_, mod] : AllMods) {
        // Estimates one mod: a setup of 1600 characters counts 1600 + 100 + 1024 = 2724, and one
        // full picture piece adds 200008. With the starting 4096 the hint is 206828.
        hint += mod.DataSetupMod.size() + mod.DataSetupMod.size() / 16 + 1024;
        for (const auto& piece : mod.IconRes.InformationInBytes) hint += piece.size() + 8;
    }
    record_json::WriteInto(out, *this, hint);
}

bool GamerData::RepairLibrary() {
    const ConfigManager& config = ConfigManager::Instance();
    // Only the counts are compared: 3 saved types against 4 configured packages replace the whole
    // library, including the items in those 3 types. Equal counts leave it alone.
    if (libraryItems.size() >= config.timePackages.size()) return false;
    libraryItems = config.defaultSave;
    return true;
}

bool GamerData::RepairPackages() {
    if (!timePackages.empty()) return false;
    for (const auto& [code, _] : ConfigManager::Instance().timePackages) timePackages[code] = TimePackage::Fresh(code);
    // Still false when no package is configured, so TimePackages does not save on every call in
    // that case.
    return !timePackages.empty();
}

bool GamerData::Repair() {
    // Both repairs run before the results are combined; joining the calls with || would skip the
    // packages whenever the library was repaired.
    bool library = RepairLibrary();
    bool packages = RepairPackages();
    return library || packages;
}

Dict<LibrarySave>& GamerData::LibraryItems() {
    if (RepairLibrary()) SaveThroughGame();
    return libraryItems;
}

Dict<TimePackage>& GamerData::TimePackages() {
    if (RepairPackages()) SaveThroughGame();
    return timePackages;
}

LibrarySave& GamerData::GetLibrarySave(const std::string& type) {
    auto it = libraryItems.find(type);
    if (it != libraryItems.end()) return it->second;
    LibrarySave& added = libraryItems[type];
    added.CodeName = type;
    return added;
}

// Unlike GetLibrarySave, an unknown type is not created, and the item is not marked new either.
// Adding an owned item again leaves one copy in the library but a second mark in ItemNews, and
// RemoveNewItem takes off one mark per call.
void GamerData::AddElement(const std::string& typeMod, const std::string& codename) {
    auto it = libraryItems.find(typeMod);
    if (it == libraryItems.end()) return;
    it->second.AddItem(codename);
    ItemNews.push_back(codename);
}

void GamerData::RemoveNewItem(const std::string& codename) {
    auto it = std::find(ItemNews.begin(), ItemNews.end(), codename);
    if (it == ItemNews.end()) return;
    ItemNews.erase(it);
    SaveThroughGame();
}

DataMod GamerData::AddDataMods(TabType tabType, const std::string& CodeNameDefault, const std::string& _userID) const {
    DataMod mod;
    // The explicit optional gives both branches one type, so a record without a user id passes on
    // an absent owner, not an empty text.
    mod.Init(_userID.empty() ? userId : std::optional<std::string>(_userID), tabType, CodeNameDefault);
    return mod;
}

// Replaces the whole mod when the id is already present.
void GamerData::AddOrCreateDataMod(const DataMod& dataMod) { AllMods[dataMod.ModID] = dataMod; }

void GamerData::Deleted(const std::string& modID) { AllMods.erase(modID); }

void GamerData::SetEnableInGame(const std::string& id, bool enable) {
    auto it = AllMods.find(id);
    if (it != AllMods.end()) it->second.SetEnableInGame(enable);
}
