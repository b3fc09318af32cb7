#pragma once
// The game's process-lifetime controller: start-up (configuration, the saved record, mods, unlock
// reset), the single entry point for changes of the saved record, the daily-reward day counter,
// tutorial and first-visit flags, store update and review, connectivity and timer tweens.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config_records.h"
#include "core/data_time_loading.h"
#include "core/gamer_data.h"
#include "platform/base/datetime.h"
#include "platform/scene/object.h"
#include "platform/services/app_store.h"
#include "platform/time/routine.h"
#include "util/manager_instance.h"

class GameManager : public Component {
public:
    // The first live instance; a later one is removed with its scene object.
    static inline FirstInstance<GameManager> Instance;

    ::GamerData gamerData;
    // Parsed setups of the custom units, by mod id.
    Dict<DataSetupMod> SetupDataCache;
    // Seconds of play shown by the timed-package clock (authored).
    float TotalTimePlay = 0;
    bool IsNoInternet = false;
    // Shown exactly while there is no network.
    Ref<SceneObject> PopupNoInternet;
    bool loaded = false;
    bool isNewUser = false;

    // The keys of the record, its backup and the texts that could not be read.
    static constexpr const char* RecordKey = "GAMERDATA";
    static constexpr const char* BackupKey = "GAMERDATA_BACKUP";
    static constexpr const char* QuarantineKeyPrefix = "GAMERDATA_QUARANTINE_";
    static constexpr size_t KeptQuarantined = 3;
    // The last good record, also kept beside the store in the data folder.
    static constexpr const char* RecordFileName = "record.json";
    // That file's path, or empty while the store has no folder.
    static std::string RecordFilePath();

    ::GamerData& GamerData() { return gamerData; }
    const std::vector<DataTimeLoading>& Timeloadings() const { return timeloadings; }
    // Why start-up stopped (a configuration table that is missing or malformed), if it did.
    static const std::optional<std::string>& StartupError();

    // Loads the saved record once per process: a record that cannot be read is kept aside (the
    // newest KeptQuarantined texts), and the last good copy (or a new record) is loaded instead; a
    // store without a record restores it from the copy. The player is told of either.
    void LoadGame();
    // Writes the record under "GAMERDATA" and its copy beside the store; the first save of a run
    // also refreshes the backup key. A store on disk takes the write on its writer thread (the
    // frame only copies the record), a later save replacing one still waiting; the outcome is
    // heard on a later frame. False (and the player told, once) while saves fail.
    bool SaveGame();
    // Waits for the save in flight and hears its outcome.
    void FlushSaves();
    void ClearAllSave();
    // Caches the parsed setup text under the mod id, unless it parses to nothing or the id has one.
    void SetupUnitMod(const std::string& modId, const std::string& obj);

    DataMod CreateNewMod(TabType tabType, const std::string& CodeNameDefault);
    void SaveDataMod(const DataMod& dataMod);
    void DeletedMod(const std::string& modId);
    void SetEnableInGame(const std::string& id, bool enable);

    bool IsUnlockItem(const std::string& CodeName) const;
    void ReSetUnlock();
    // Unlocks the items until the calendar day changes, saved and written at once; today's date is
    // stored with them, so a start later today keeps them even when the app ran past midnight.
    void UnlockForToday(const std::vector<std::string>& codeNames);
    void UpdateLibraryItem(const std::string& typeMod, const std::string& codename);
    void UpdateLibraryItems(const std::vector<DataItem>& configTimePackages);
    void UpdateTimePackageRewardAds(const std::string& codename);
    void ClaimPackage(const std::string& codeName);

    // The calendar date as yyyymmdd.
    static int DateTimeToInt(const DateTime& dt);
    static void SetDay(int i, int Time);
    static void SetRewarded(int i);
    static int GetDay();
    static int GetDaySave();
    static int GetRewarded();
    static bool IsNextDay(int NextTime);

    static void SaveKeyFinish(RawSaveGameKey rawSaveGameKey);
    static bool IsFinishTutorial(RawSaveGameKey rawSaveGameKey);
    static void SaveKeyGoMap(const std::string& map);
    static bool IsFinishGoMap(const std::string& map);
    static void UpTotalAdsInterstitial();

    // Asks the store whether an update is available (started when the controller is created).
    Routine CheckForUpdate();
    // Starts the immediate update with the last update information the store gave.
    void LoadUpdate();
    // Asks the store for its review form and shows it.
    void RequestReview();
    // The network's reachability into IsNoInternet and the no-internet panel (every physics step).
    void CheckInternet();

    // A timer whose tween runs a value from 0 to `rate` over `rate` seconds, recorded under `onwer`;
    // the caller adds its callbacks and loops to the returned tween.
    DataTimeLoading SetTimeLoading(SceneObject* onwer, float rate);
    // Stops (without completing) and forgets every timer of the owner.
    void RemoveTween(SceneObject* onwer);
    // With an object: completes every running tween, then forgets the object's timers. Without
    // one: forgets only the timers whose owner is gone.
    void ClearTweenObj(SceneObject* Obj);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override { CheckInternet(); }
    void Update() override;
    void OnDestroy() override;

private:
    void RecoverRecord(const std::string& unreadable, const std::string& why);
    // The last good record: the copy beside the store, else (when asked) the backup key; `where`
    // says which, or why none could be read.
    std::optional<::GamerData> ReadBackup(std::string& where, bool orBackupKey = true);
    void PrepareMods();
    void TakeSaveOutcomes();
    // Tells the player when saves start failing and when they work again; true when saved.
    bool SaveFinished(const std::string& why);
    Routine StartImmediateUpdate();
    Routine RequestReviews();
    std::optional<AppUpdateInfo> updateInfo_;
    std::vector<DataTimeLoading> timeloadings;
    float timerValue_ = 0;
    // The run's first save also writes the backup key; shared with the save on the writer thread.
    std::shared_ptr<std::atomic<bool>> backupDue_ = std::make_shared<std::atomic<bool>>(true);
    bool savesFailing_ = false;
    bool updateCheckStarted_ = false;
};
