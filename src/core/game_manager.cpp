#include "core/game_manager.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/config_manager.h"
#include "core/game_hooks.h"
#include "platform/storage/record_json.h"
#include "platform/base/log.h"
#include "platform/base/resets.h"
#include "platform/scene/reflect.h"
#include "platform/services/services.h"
#include "platform/storage/safe_file.h"
#include "platform/storage/settings.h"
#include "platform/storage/write_behind.h"
#include "util/enum_text.h"

namespace {
// The wait for a service's answer. It holds the request by plain pointer: the routine's own local
// keeps it alive, and nothing with a destructor sits in the awaited expression.
template <typename T> std::function<bool()> Answered(const Request<T>& request) {
    ServiceRequest<T>* r = request.get();
    return [r] { return r->isDone; };
}

std::optional<std::string>& StartupErrorSlot() {
    static std::optional<std::string> error;
    return error;
}
[[maybe_unused]] const bool kResetJoined = Resets::Join("start-up error", [] { StartupErrorSlot().reset(); });

// Writes the record under its key, under the backup key too while `backupDue` is set (then
// cleared), and then its copy beside the store, on whichever thread runs it. Empty when all of it
// was written, else why not. The copy is written only of a record the store took: a record made
// while the store cannot be read must not replace the copy of the one it holds.
std::string WriteRecord(const GamerData& record, std::atomic<bool>& backupDue, const std::string& copyFile) {
    // Kept for the next save on the same thread: the text is as large as the record.
    thread_local std::string text;
    record.ToJson(text);
    bool saved = true;
    if (backupDue.exchange(false)) saved = StoredSettings::SetString(GameManager::BackupKey, text);
    saved = StoredSettings::SetString(GameManager::RecordKey, text) && saved;
    if (!saved) return StoredSettings::WhyNotWritten().empty() ? "the store refused the write" : StoredSettings::WhyNotWritten();
    std::string why;
    if (!copyFile.empty() && !SafeFile::Write(copyFile, text, &why)) return "the record's copy: " + why;
    return "";
}
}  // namespace

const std::optional<std::string>& GameManager::StartupError() { return StartupErrorSlot(); }

void GameManager::Awake() {
    // A duplicate goes before it reads anything: the first controller already holds the tables.
    if (!Instance.Claim(this)) return;
    DontDestroyOnLoad(gameObject());
    try {
        ConfigManager::Instance().ReadAllConfigs();
        StartupErrorSlot().reset();
    } catch (const ConfigError& e) {
        // Without its tables the game cannot start: say which one and where, and go no further.
        StartupErrorSlot() = e.what();
        Log::Errorf("the game cannot start: {}", e.what());
        GameHooks::Tell({fmt::format("The game cannot start: {}", e.what()), true});
        SetEnabled(false);
    }
}

void GameManager::OnEnable() {
    // Once, as the controller is created (routines run only once it is enabled). The store answers
    // on the phone; the desktop and headless stand-in answers as configured.
    if (updateCheckStarted_) return;
    updateCheckStarted_ = true;
    Routines::Start(this, CheckForUpdate());
}

void GameManager::Start() {
    LoadGame();
    PrepareMods();
    ReSetUnlock();
}

void GameManager::Update() { TakeSaveOutcomes(); }

void GameManager::OnDestroy() {
    // The app ends with the last save on disk, and its outcome heard here rather than by the next
    // controller.
    if (Instance.Get() == this) FlushSaves();
    Instance.Release(this);
}

void GameManager::PrepareMods() {
    auto& hooks = GameHooks::Get();
    for (const auto& [id, mod] : gamerData.AllMods) {
        SetupUnitMod(mod.ModID, mod.DataSetupMod);
        if (hooks.prepareTexture) hooks.prepareTexture("Icon" + mod.ModID, mod.IconRes);
        // A mod whose setup did not parse has no body-part pictures to prepare.
        auto setup = SetupDataCache.find(mod.ModID);
        if (setup == SetupDataCache.end() || !hooks.prepareTexture) continue;
        for (const auto& [_, part] : setup->second.bodyparts) hooks.prepareTexture(part.CodeName + mod.ModID, part.TextureRes);
    }
}

// ---- the saved record ----

std::string GameManager::RecordFilePath() {
    std::string folder = StoredSettings::Folder();
    return folder.empty() ? "" : (std::filesystem::path(folder) / RecordFileName).string();
}

void GameManager::LoadGame() {
    if (loaded) return;
    loaded = true;
    const StoreReport& store = StoredSettings::Report();
    // A store rebuilt from a damaged file may give back a record with damaged bytes (the file keeps
    // no checksums): the copy beside it, written whole at every good save, comes first then.
    std::string where;
    std::optional<::GamerData> backup;
    if (store.state == StoreReport::State::Recreated) backup = ReadBackup(where, false);
    if (backup) {
        isNewUser = false;
        gamerData = std::move(*backup);
        *backupDue_ = false;
        Log::Warningf("the store was damaged; restored the record from {}", where);
        GameHooks::Tell({"The saved data was damaged. Your progress was restored from its backup copy."});
        SaveGame();
    } else if (StoredSettings::HasKey(RecordKey)) {
        isNewUser = false;
        std::string text = StoredSettings::GetString(RecordKey);
        try {
            gamerData = ::GamerData::FromJson(text);
            if (store.state == StoreReport::State::Recreated)
                GameHooks::Tell({"The saved data was damaged. Your progress was recovered from it."});
        } catch (const record_json::RecordError& e) {
            RecoverRecord(text, e.what());
        }
    } else if ((backup = ReadBackup(where))) {
        // The store lost the record (an emptied or replaced file) but its copy is there.
        isNewUser = false;
        gamerData = std::move(*backup);
        *backupDue_ = false;
        Log::Warningf("the store holds no saved record; restored it from {}", where);
        GameHooks::Tell({"Your progress was restored from its backup copy."});
        SaveGame();
    } else {
        gamerData = ::GamerData::Create();
        isNewUser = true;
        if (store.state == StoreReport::State::Recreated) {
            Log::Warningf("the store was damaged and held no readable record; {}; started a new record", where);
            GameHooks::Tell({"The saved data was damaged and your progress could not be recovered. A new record "
                             "was started; the damaged file is kept."});
        }
        SaveGame();
    }
    if (!StoredSettings::HasKey("DayPlay")) {
        // First run: the daily reward is due at once.
        SetDay(0, DateTimeToInt(DateTime::Now().AddDays(-1)));
        SetRewarded(-1);
    }
}

std::optional<::GamerData> GameManager::ReadBackup(std::string& where, bool orBackupKey) {
    // The file is rewritten at every good save; the key holds the first record of a run.
    std::string file = RecordFilePath();
    std::vector<std::string> problems;
    if (auto text = file.empty() ? std::nullopt : SafeFile::Read(file)) {
        try {
            where = file;
            return ::GamerData::FromJson(*text);
        } catch (const record_json::RecordError& e) {
            problems.push_back(fmt::format("{} is not readable ({})", file, e.what()));
        }
    }
    if (orBackupKey && StoredSettings::HasKey(BackupKey)) {
        try {
            where = fmt::format("the key \"{}\"", BackupKey);
            return ::GamerData::FromJson(StoredSettings::GetString(BackupKey));
        } catch (const record_json::RecordError& e) {
            problems.push_back(fmt::format("the backup key is not readable ({})", e.what()));
        }
    }
    where = problems.empty() ? "there is no backup" : fmt::format("{}", fmt::join(problems, "; "));
    return std::nullopt;
}

void GameManager::RecoverRecord(const std::string& unreadable, const std::string& why) {
    DateTime t = DateTime::UtcNow();
    std::string quarantine = fmt::format("{}{:04}{:02}{:02}{:02}{:02}{:02}{:03}", QuarantineKeyPrefix, t.year, t.month,
                                         t.day, t.hour, t.minute, t.second, t.millisecond);
    StoredSettings::SetString(quarantine, unreadable);
    // Each kept text may hold a whole record with its pictures: only the newest few stay.
    std::vector<std::string> kept = StoredSettings::KeysWithPrefix(QuarantineKeyPrefix);
    for (size_t i = 0; i + KeptQuarantined < kept.size(); i++) StoredSettings::DeleteKey(kept[i]);
    std::string where;
    if (auto backup = ReadBackup(where)) {
        gamerData = std::move(*backup);
        *backupDue_ = false;  // the backup already holds the record now in use
        Log::Warningf("the saved record cannot be read ({}); kept its text under \"{}\"; loaded the last good record "
                      "from {}",
                      why, quarantine, where);
        GameHooks::Tell({"Your saved progress could not be read. The last good copy was loaded."});
    } else {
        gamerData = ::GamerData::Create();
        Log::Warningf("the saved record cannot be read ({}); kept its text under \"{}\"; {}; started a new record",
                      why, quarantine, where);
        GameHooks::Tell({"Your saved progress could not be read and there is no good copy. A new record was "
                         "started; the old one is kept."});
    }
    SaveGame();
}

bool GameManager::SaveGame() {
    gamerData.Repair();
    if (!StoredSettings::WritesBehind()) return SaveFinished(WriteRecord(gamerData, *backupDue_, RecordFilePath()));
    // The frame pays only for a copy of the record as it is now (the copy shares the pictures);
    // the text is made and written on the writer thread. A save still waiting there is replaced.
    auto snapshot = std::make_shared<const ::GamerData>(gamerData);
    WriteBehind::Post({{RecordKey, BackupKey}, [snapshot, due = backupDue_, file = RecordFilePath()] {
                           return WriteRecord(*snapshot, *due, file);
                       }});
    return !savesFailing_;
}

void GameManager::FlushSaves() {
    WriteBehind::Wait();
    TakeSaveOutcomes();
}

void GameManager::TakeSaveOutcomes() {
    for (const std::string& why : WriteBehind::TakeOutcomes()) SaveFinished(why);
}

bool GameManager::SaveFinished(const std::string& why) {
    bool saved = why.empty();
    if (!saved) Log::Errorf("the record was not saved: {}", why);
    if (!saved && !savesFailing_) {
        GameHooks::Tell({fmt::format("Your progress cannot be saved ({}). The game keeps trying.", why)});
    } else if (saved && savesFailing_) {
        GameHooks::Tell({"Your progress is being saved again."});
    }
    savesFailing_ = !saved;
    return saved;
}

void GameManager::ClearAllSave() {
    StoredSettings::DeleteAll();
    std::error_code ec;
    if (std::string file = RecordFilePath(); !file.empty()) std::filesystem::remove(file, ec);
}

void GameManager::SetupUnitMod(const std::string& modId, const std::string& obj) {
    if (SetupDataCache.find(modId) != SetupDataCache.end()) return;
    auto setup = DataSetupMod::Parse(obj);
    if (setup) SetupDataCache[modId] = std::move(*setup);
}

// ---- custom units ----

DataMod GameManager::CreateNewMod(TabType tabType, const std::string& CodeNameDefault) {
    return gamerData.AddDataMods(tabType, CodeNameDefault, "");
}

void GameManager::SaveDataMod(const DataMod& dataMod) {
    gamerData.AddOrCreateDataMod(dataMod);
    SaveGame();
}

void GameManager::DeletedMod(const std::string& modId) {
    gamerData.Deleted(modId);
    SetupDataCache.erase(modId);
    SaveGame();
}

void GameManager::SetEnableInGame(const std::string& id, bool enable) {
    gamerData.SetEnableInGame(id, enable);
    SaveGame();
}

// ---- library, packages and unlocks ----

bool GameManager::IsUnlockItem(const std::string& CodeName) const {
    auto has = [&](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), CodeName) != list.end();
    };
    return has(gamerData.UnlockItem) || has(gamerData.UnlockItemDaily);
}

void GameManager::ReSetUnlock() {
    gamerData.UnlockItem.clear();
    std::string today = DateTime::Today().ToString();
    if (StoredSettings::GetString("Day", "now") != today) {
        gamerData.UnlockItemDaily.clear();
        SaveGame();
        StoredSettings::SetString("Day", today);
    }
    SaveGame();
}

void GameManager::UnlockForToday(const std::vector<std::string>& codeNames) {
    // Unlocks of an earlier day still in memory (the app ran past midnight) end here.
    const std::string today = DateTime::Today().ToString();
    if (StoredSettings::GetString("Day", "now") != today) gamerData.UnlockItemDaily.clear();
    gamerData.UnlockItemDaily.insert(gamerData.UnlockItemDaily.end(), codeNames.begin(), codeNames.end());
    SaveGame();
    StoredSettings::SetString("Day", today);
    StoredSettings::Save();
}

void GameManager::UpdateLibraryItem(const std::string& typeMod, const std::string& codename) {
    gamerData.AddElement(typeMod, codename);
}

void GameManager::UpdateLibraryItems(const std::vector<DataItem>& configTimePackages) {
    for (const DataItem& item : configTimePackages) gamerData.AddElement(item.Feature, item.CodeName);
    SaveGame();
}

void GameManager::UpdateTimePackageRewardAds(const std::string& codename) {
    auto& packages = gamerData.TimePackages();
    auto it = packages.find(codename);
    if (it == packages.end() || it->second.BundleState() == BundlState::Finish) return;
    TimePackage& package = it->second;
    package.CurrentReward += 1;
    const auto& config = ConfigManager::Instance().timePackages;
    auto cfg = config.find(codename);
    if (cfg != config.end() && package.CurrentReward >= cfg->second.AdsReward) {
        package.SetBundleState(BundlState::Complete);
        if (auto& hook = GameHooks::Get().updateTimePackage) hook(codename, BundlState::Complete);
    }
    SaveGame();
}

void GameManager::ClaimPackage(const std::string& codeName) {
    auto& packages = gamerData.TimePackages();
    auto it = packages.find(codeName);
    if (it == packages.end() || it->second.BundleState() != BundlState::Complete) return;
    // Finished before the rewards are saved, so that the one save holds both and a package can
    // never be claimed twice.
    it->second.SetBundleState(BundlState::Finish);
    const auto& config = ConfigManager::Instance().timePackages;
    auto cfg = config.find(codeName);
    UpdateLibraryItems(cfg == config.end() ? std::vector<DataItem>{} : cfg->second.ListRewards);
    if (auto& hook = GameHooks::Get().updateTimePackage) hook(codeName, BundlState::Finish);
}

// ---- day counter and flags ----

int GameManager::DateTimeToInt(const DateTime& dt) { return dt.year * 10000 + dt.month * 100 + dt.day; }

void GameManager::SetDay(int i, int Time) {
    StoredSettings::SetInt("DayPlay", i);
    StoredSettings::SetInt("DaySave", Time);
    StoredSettings::Save();
}

void GameManager::SetRewarded(int i) {
    StoredSettings::SetInt("DayTake", i);
    StoredSettings::Save();
}

int GameManager::GetDay() { return StoredSettings::GetInt("DayPlay", 0); }

int GameManager::GetDaySave() { return StoredSettings::GetInt("DaySave", 0); }

int GameManager::GetRewarded() { return StoredSettings::GetInt("DayTake", 0); }

bool GameManager::IsNextDay(int NextTime) { return GetDaySave() < NextTime; }

void GameManager::SaveKeyFinish(RawSaveGameKey rawSaveGameKey) {
    StoredSettings::SetString(EnumName(rawSaveGameKey), "Done");
    StoredSettings::Save();
}

bool GameManager::IsFinishTutorial(RawSaveGameKey rawSaveGameKey) { return StoredSettings::HasKey(EnumName(rawSaveGameKey)); }

void GameManager::SaveKeyGoMap(const std::string& map) {
    StoredSettings::SetString(map, "First");
    StoredSettings::Save();
}

bool GameManager::IsFinishGoMap(const std::string& map) { return StoredSettings::HasKey(map); }

void GameManager::UpTotalAdsInterstitial() {
    StoredSettings::SetInt("TotalAdsInterstitial", StoredSettings::GetInt("TotalAdsInterstitial", 0) + 1);
    StoredSettings::Save();
}

// ---- store and network ----

Routine GameManager::CheckForUpdate() {
    Request<AppUpdateInfo> request = Services::AppUpdate().RequestUpdateInfo();
    co_await Until(Answered(request));
    if (!request->result.ok) co_return;  // a failed request changes nothing
    updateInfo_ = request->result;
    auto& hooks = GameHooks::Get();
    if (hooks.setUpdateAvailable) hooks.setUpdateAvailable(updateInfo_->updateAvailable);
    if (updateInfo_->updateAvailable && hooks.openUpdatePopup) hooks.openUpdatePopup();
}

void GameManager::LoadUpdate() {
    if (auto& block = GameHooks::Get().blockOpenAds) block();
    if (updateInfo_) Routines::Start(this, StartImmediateUpdate());
}

Routine GameManager::StartImmediateUpdate() {
    // Asset packs may not be deleted to make room.
    Request<UpdateFlow> request = Services::AppUpdate().StartImmediateUpdate(*updateInfo_, false);
    Log::Warning("In app error: " + EnumName(request->result.error));
    Log::Warning(fmt::format("In app current: {}", request->result.progress));
    co_await Until(Answered(request));
    Log::Warning("In app error: " + EnumName(request->result.status));
    Log::Warning(fmt::format("In app current: {}", request->result.progress));
    Log::Warning("In app error: " + EnumName(request->result.error));
}

void GameManager::RequestReview() { Routines::Start(this, RequestReviews()); }

Routine GameManager::RequestReviews() {
    Request<ReviewFlow> flow = Services::Review().RequestReviewFlow();
    co_await Until(Answered(flow));
    if (!flow->result.ok) co_return;
    Request<ReviewOutcome> shown = Services::Review().LaunchReviewFlow(flow->result);
    co_await Until(Answered(shown));
}

void GameManager::CheckInternet() {
    IsNoInternet = Services::Network().reachability() == Reachability::NotReachable;
    if (PopupNoInternet && PopupNoInternet->activeSelf() != IsNoInternet) PopupNoInternet->SetActive(IsNoInternet);
}

// ---- timers ----

DataTimeLoading GameManager::SetTimeLoading(SceneObject* onwer, float rate) {
    DataTimeLoading timer;
    timer.Onwer = onwer;
    // Bound to the owner, so the timer's callbacks die with it.
    timer.tweenerCore = Tweens::Value(onwer, 0.f, rate, rate, [this](float v) { timerValue_ = v; });
    timeloadings.push_back(timer);
    return timer;
}

void GameManager::RemoveTween(SceneObject* onwer) {
    for (auto& t : timeloadings)
        if (t.Onwer.Get() == onwer) t.Kill();
    std::erase_if(timeloadings, [onwer](const DataTimeLoading& t) { return t.Onwer.Get() == onwer; });
}

void GameManager::ClearTweenObj(SceneObject* Obj) {
    if (Obj) Tweens::KillAll(true);
    std::erase_if(timeloadings, [Obj](const DataTimeLoading& t) { return t.Onwer.Get() == Obj; });
}

REFLECT(GameManager, Component, FIELD(TotalTimePlay), FIELD(PopupNoInternet), METHOD(SaveGame), METHOD(ClearAllSave),
        METHOD(ReSetUnlock), METHOD(LoadUpdate), METHOD(RequestReview))
