/*
 * Drives the GameManager through start-up, play and restart against a settings store and an
 * overridden clock. StartGame reads the tables and then restores or creates the player's record,
 * which lives as JSON under GAMERDATA; QuitGame ends that controller while the store stays, so the
 * two together act out a restart. Many checks parse the stored text again instead of trusting the
 * record in memory, which shows whether a change was really saved. Flags, day counters and ad
 * counts have store entries of their own, and hooks report package changes and pictures to the
 * rest of the game.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/base/log.h"
#include "shell_fixture.h"
#include "util/enum_text.h"

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}
// Parses the text in the store afresh, so a change made in memory but not saved does not show up
// in the result.
GamerData Stored() { return GamerData::FromJson(StoredSettings::GetString("GAMERDATA")); }
}  // namespace

TEST_F(ShellTest, FirstRunCreatesTheRecordAndMakesTheDailyRewardDue) {
    GameManager* game = StartGame();
    ASSERT_EQ(GameManager::Instance, game);
    EXPECT_TRUE(game->loaded);
    EXPECT_TRUE(game->isNewUser);
    ASSERT_TRUE(StoredSettings::HasKey("GAMERDATA"));
    GamerData stored = Stored();
    ASSERT_TRUE(stored.UserID().has_value());
    EXPECT_TRUE(stored.UserID()->starts_with("UserID"));
    EXPECT_EQ(stored.libraryItems.size(), 2u);
    ASSERT_EQ(stored.timePackages.size(), 2u);
    EXPECT_EQ(stored.timePackages.find("PackA")->second.BundleState(), BundlState::Running);

    EXPECT_EQ(GameManager::GetDay(), 0);
    EXPECT_EQ(GameManager::GetDaySave(), 20260304);  // yesterday
    EXPECT_EQ(GameManager::GetRewarded(), -1);
    // The saved day starts at 20260304, one day before the fixture's clock, and that is what makes
    // the first reward due at once instead of a day later.
    EXPECT_TRUE(GameManager::IsNextDay(GameManager::DateTimeToInt(DateTime::Now())));
    EXPECT_EQ(StoredSettings::GetString("Day"), DateTime::Today().ToString());
}

TEST_F(ShellTest, LaterStartsKeepTheRecordAndTheDayCounter) {
    std::string firstId;
    {
        GameManager* game = StartGame();
        // The ID is copied out as a string because the controller, and the record with it, ends at
        // QuitGame.
        firstId = game->gamerData.UserID().value();
        GameManager::SetDay(3, 20260305);
    }
    QuitGame();
    Clock::SetOverride(LocalAt(2026, 3, 9));
    GameManager* game = StartGame();
    EXPECT_FALSE(game->isNewUser);
    EXPECT_EQ(game->gamerData.UserID(), firstId);  // restored, so the player's mods stay the player's
    // The test never calls SaveGame after SetDay, yet the counter and its day survive the restart,
    // because they are kept outside the record.
    EXPECT_EQ(GameManager::GetDay(), 3);
    EXPECT_EQ(GameManager::GetDaySave(), 20260305);
    DataMod mod = game->CreateNewMod(TabType::UNIT, "Human");
    EXPECT_EQ(mod.OwnerID, firstId);
}

TEST_F(ShellTest, UnlocksLastUntilTheNextStartOrTheNextDay) {
    struct Case {
        const char* what;
        DateTime secondStart;
        bool dailyKept;
    };
    // Only the date decides: 23 o'clock on the same day keeps the daily unlocks, one o'clock on
    // the next day drops them. A day earlier drops them too, so the test is for a different day,
    // not a later one.
    const Case cases[] = {
        {"same day, later hour", LocalAt(2026, 3, 5, 23), true},
        {"next day", LocalAt(2026, 3, 6, 1), false},
        {"clock set back a day", LocalAt(2026, 3, 4, 12), false},
    };
    for (const Case& c : cases) {
        // Each case begins as a first run, so unlocks and the Day entry of the previous case
        // cannot leak in.
        StoredSettings::DeleteAll();
        Clock::SetOverride(LocalAt(2026, 3, 5));
        GameManager* game = StartGame();
        game->gamerData.UnlockItem = {"Tank"};
        game->gamerData.UnlockItemDaily = {"Nuke"};
        // The two lists were changed directly in memory; without this save the restart would find
        // neither of them.
        game->SaveGame();
        EXPECT_TRUE(game->IsUnlockItem("Tank")) << c.what;
        EXPECT_TRUE(game->IsUnlockItem("Nuke")) << c.what;
        QuitGame();

        Clock::SetOverride(c.secondStart);
        game = StartGame();
        EXPECT_FALSE(game->IsUnlockItem("Tank")) << c.what;
        EXPECT_EQ(game->IsUnlockItem("Nuke"), c.dailyKept) << c.what;
        // The stored record is checked as well as the one in memory, since start-up has to save
        // the cleared lists too.
        EXPECT_EQ(Contains(Stored().UnlockItemDaily, "Nuke"), c.dailyKept) << c.what;
        EXPECT_TRUE(Stored().UnlockItem.empty()) << c.what;
        EXPECT_EQ(StoredSettings::GetString("Day"), DateTime::Today().ToString()) << c.what;
        QuitGame();
    }
}

TEST_F(ShellTest, TheDayIsComparedAsText) {
    GameManager* game = StartGame();
    game->gamerData.UnlockItemDaily = {"Nuke"};
    game->SaveGame();
    QuitGame();
    // The same date written another way (as after a change of the device's date format).
    StoredSettings::SetString("Day", "2026-03-05 00:00:00");
    game = StartGame();
    // The Day entry is compared with the text of today's date and is not parsed, so another
    // spelling of the same day counts as a new day and clears the daily unlocks.
    EXPECT_TRUE(game->gamerData.UnlockItemDaily.empty());
}

// The date becomes year, two-digit month and two-digit day in one number: 9 January 2026 gives
// 20260109. The fixed width makes a later date always the larger number, which the day comparison
// relies on; the hour plays no part.
TEST_F(ShellTest, DateTimeToIntPadsMonthAndDay) {
    struct Case {
        DateTime at;
        int expected;
    };
    const Case cases[] = {
        {LocalAt(2026, 1, 9), 20260109},
        {LocalAt(2026, 12, 31, 23), 20261231},
        {LocalAt(2031, 10, 1, 0), 20311001},
    };
    for (const Case& c : cases) EXPECT_EQ(GameManager::DateTimeToInt(c.at), c.expected) << c.at.ToString();
}

TEST_F(ShellTest, DailyRewardsFollowTheCalendarAndStopAfterSix) {
    StartGame();
    // What the daily-reward popup does with the counter on each claim.
    auto available = [] { return GameManager::IsNextDay(GameManager::DateTimeToInt(DateTime::Now())) && GameManager::GetDay() < 6; };
    // The rewarded counter starts at -1 and the day at 0. The first claim makes them 0 and 1, the
    // sixth 5 and 6, and from then on the limit of six days in available() closes the popup.
    auto claim = [&] {
        int today = GameManager::DateTimeToInt(DateTime::Now());
        if (available() && GameManager::GetRewarded() <= 6) {
            if (GameManager::GetRewarded() <= 5) GameManager::SetDay(GameManager::GetDay() + 1, today);
            GameManager::SetRewarded(GameManager::GetRewarded() + 1);
        }
    };
    int claimed = 0;
    for (int day = 0; day < 9; day++) {
        Clock::SetOverride(LocalAt(2026, 3, 5).AddDays(day));
        // The second try on a day must find nothing, because SetDay has stored today as the last
        // claimed day.
        for (int tries = 0; tries < 2; tries++)
            if (available()) {
                claim();
                claimed++;
            }
        EXPECT_FALSE(available()) << "day " << day;
    }
    // Nine days pass but only the first six give a reward; the last three are refused by the day
    // limit although the date is new.
    EXPECT_EQ(claimed, 6);
    EXPECT_EQ(GameManager::GetDay(), 6);

    // A clock set back before the last claim finds no new day.
    GameManager::SetDay(2, 20260310);
    Clock::SetOverride(LocalAt(2026, 3, 8));
    // 20260308 is below the saved 20260310, so the player has to wait until the clock passes the
    // last claim again.
    EXPECT_FALSE(GameManager::IsNextDay(GameManager::DateTimeToInt(DateTime::Now())));
}

TEST_F(ShellTest, RewardedAdsCompleteAPackageAndClaimingHandsOutItsRewards) {
    GameManager* game = StartGame();
    std::vector<std::pair<std::string, BundlState>> told;
    GameHooks::Get().updateTimePackage = [&](const std::string& code, BundlState s) { told.emplace_back(code, s); };
    auto state = [&](const char* code) { return game->gamerData.timePackages.find(code)->second.BundleState(); };

    game->ClaimPackage("PackA");  // still running: nothing to hand out
    EXPECT_FALSE(game->gamerData.libraryItems.find("UNIT")->second.Contains("Ninja"));

    // PackA needs two ads. The first brings its count to 1, so the package stays Running and the
    // hook is not called; the second reaches 2 and makes it Complete.
    game->UpdateTimePackageRewardAds("PackA");
    EXPECT_EQ(state("PackA"), BundlState::Running);
    EXPECT_TRUE(told.empty());
    game->UpdateTimePackageRewardAds("PackA");
    EXPECT_EQ(state("PackA"), BundlState::Complete);
    EXPECT_EQ(Stored().timePackages.find("PackA")->second.BundleState(), BundlState::Complete);
    game->UpdateTimePackageRewardAds("PackA");  // a complete package still counts
    EXPECT_EQ(game->gamerData.timePackages.find("PackA")->second.CurrentReward, 3);
    // The second and third ads each told the hook Complete, so listeners must cope with hearing
    // the same state twice.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], std::make_pair(std::string("PackA"), BundlState::Complete));

    // Claiming works only from Complete. It adds each reward to the library tab it belongs to,
    // lists it in ItemNews, moves the package to Finish, saves the record and tells the hook.
    game->ClaimPackage("PackA");
    EXPECT_EQ(state("PackA"), BundlState::Finish);
    EXPECT_EQ(told.back(), std::make_pair(std::string("PackA"), BundlState::Finish));
    GamerData stored = Stored();
    EXPECT_TRUE(stored.libraryItems.find("UNIT")->second.Contains("Ninja"));
    EXPECT_TRUE(stored.libraryItems.find("EXPLOSIVES")->second.Contains("Nuke"));
    EXPECT_EQ(stored.ItemNews, (std::vector<std::string>{"Ninja", "Nuke"}));
    EXPECT_EQ(stored.timePackages.find("PackA")->second.BundleState(), BundlState::Finish);

    // A second claim of a finished package hands out nothing more.
    game->ClaimPackage("PackA");
    EXPECT_EQ(game->gamerData.ItemNews.size(), 2u);
}

TEST_F(ShellTest, AdsForAnUnknownOrFinishedPackageChangeNothing) {
    GameManager* game = StartGame();
    game->gamerData.timePackages.find("PackB")->second.SetBundleState(BundlState::Finish);
    bool told = false;
    GameHooks::Get().updateTimePackage = [&](const std::string&, BundlState) { told = true; };
    for (const char* code : {"NoSuchPack", "PackB"}) {
        // A save would overwrite the marker.
        StoredSettings::SetString("GAMERDATA", "marker");
        game->UpdateTimePackageRewardAds(code);
        EXPECT_EQ(StoredSettings::GetString("GAMERDATA"), "marker") << code;
    }
    // A finished package ignores further ads, unlike a complete one, whose count goes on rising.
    // The unknown code must not create an entry either.
    EXPECT_EQ(game->gamerData.timePackages.find("PackB")->second.CurrentReward, 0);
    EXPECT_FALSE(game->gamerData.timePackages.contains("NoSuchPack"));
    EXPECT_FALSE(told);
}

TEST_F(ShellTest, TheFirstSetupOfAModStaysAndUnreadableOnesAreLeftOut) {
    GameManager* game = StartGame();
    game->SetupUnitMod("m1", R"({"bodyparts": {"Head": {"CodeName": "Head"}}})");
    // The cache is keyed by mod ID and the first readable setup wins, so a changed setup text
    // passed under the same ID has no effect while the entry exists.
    game->SetupUnitMod("m1", R"({"bodyparts": {"Arm": {"CodeName": "Arm"}}})");
    ASSERT_TRUE(game->SetupDataCache.contains("m1"));
    EXPECT_TRUE(game->SetupDataCache.find("m1")->second.bodyparts.contains("Head"));
    EXPECT_FALSE(game->SetupDataCache.find("m1")->second.bodyparts.contains("Arm"));

    Log::SetQuiet(true);
    // The texts cover empty input, a JSON null, a cut-off object, a list at the top and a list
    // where bodyparts must be an object. All share one ID, so an entry left by any of them would
    // also fail the later checks.
    for (const char* text : {"", "null", "{\"bodyparts\": ", "[1, 2]", "{\"bodyparts\": []}"}) {
        game->SetupUnitMod("bad", text);
        EXPECT_FALSE(game->SetupDataCache.contains("bad")) << text;
    }
    Log::SetQuiet(false);
}

TEST_F(ShellTest, ModsAreMadeSavedAndDeletedThroughTheController) {
    GameManager* game = StartGame();
    DataMod mod = game->CreateNewMod(TabType::UNIT, "Human");
    EXPECT_TRUE(mod.ModID.starts_with("modID"));
    EXPECT_TRUE(mod.IsEnableInGame);
    EXPECT_EQ(mod.TypeSetupModString, "UNIT");
    EXPECT_EQ(mod.IconRes, ConfigManager::Instance().TextureConfig.find("IconHuman")->second);
    EXPECT_EQ(mod.DataSetupMod, ConfigManager::ReadConfigTextAsset("Human").value());
    // The setup is kept in the mod as text and parsed on request; the null check has to stop the
    // test before the next line uses the pointer.
    ASSERT_NE(mod.GetDataSetUpMod(), nullptr);
    EXPECT_EQ(mod.GetDataSetUpMod()->GetSpecialParameter(TypeParameter::UNIT_HP), 120);
    EXPECT_TRUE(game->gamerData.AllMods.empty());  // not part of the record until saved

    game->SaveDataMod(mod);
    ASSERT_TRUE(Stored().AllMods.contains(mod.ModID));
    // Switching a mod on or off and deleting it both reach the store without a separate SaveGame,
    // and deletion also drops the cached setup.
    game->SetEnableInGame(mod.ModID, false);
    EXPECT_FALSE(Stored().AllMods.find(mod.ModID)->second.IsEnableInGame);
    game->DeletedMod(mod.ModID);
    EXPECT_TRUE(Stored().AllMods.empty());
    EXPECT_FALSE(game->SetupDataCache.contains(mod.ModID));
}

TEST_F(ShellTest, StartUpPreparesThePicturesOfEverySavedMod) {
    GameManager* game = StartGame();
    DataMod mod = game->CreateNewMod(TabType::UNIT, "Human");
    game->SaveDataMod(mod);
    DataMod broken = game->CreateNewMod(TabType::UNIT, "Human");
    broken.DataSetupMod = "{not a setup";
    game->SaveDataMod(broken);
    QuitGame();

    std::vector<std::string> keys;
    // The hook has to be in place before StartGame, since the pictures are handed over during
    // start-up. The list also fixes the order: mods as they were saved, and each icon before the
    // body parts.
    GameHooks::Get().prepareTexture = [&](const std::string& key, const TextureSave&) { keys.push_back(key); };
    Log::SetQuiet(true);
    game = StartGame();
    Log::SetQuiet(false);
    // The mod whose setup does not parse gets its icon only.
    EXPECT_EQ(keys, (std::vector<std::string>{"Icon" + mod.ModID, "Head" + mod.ModID, "Icon" + broken.ModID}));
    EXPECT_TRUE(game->SetupDataCache.contains(mod.ModID));
    EXPECT_FALSE(game->SetupDataCache.contains(broken.ModID));
}

TEST_F(ShellTest, AnUnreadableRecordIsKeptAsideAndTheBackupOrANewRecordLoaded) {
    struct Case {
        const char* what;
        std::string record;
        bool backupReadable;
        bool backupPresent;
    };
    // Two records are not JSON with a damaged or absent backup, and two have a good backup. The
    // second case is valid JSON whose AllMods is a list where an object is needed, so a wrong
    // shape counts as unreadable just like broken syntax.
    const Case cases[] = {
        {"not JSON, good backup", "{\"ItemNews\": [", true, true},
        {"wrong type, good backup", "{\"AllMods\": []}", true, true},
        {"not JSON, unreadable backup", "garbage", false, true},
        {"not JSON, no backup", "{{", false, false},
    };
    Log::SetQuiet(true);
    for (const Case& c : cases) {
        StoredSettings::DeleteAll();
        GameManager* game = StartGame();
        game->gamerData.UnlockItemDaily = {"FromBackup"};
        game->SaveGame();  // a later save: the backup keeps the record as started
        // The backup is read before anything is damaged, because its user ID tells later whether
        // the backup or a new record was loaded.
        std::string backup = StoredSettings::GetString(GameManager::BackupKey);
        GamerData started = GamerData::FromJson(backup);
        QuitGame();

        StoredSettings::SetString("GAMERDATA", c.record);
        if (!c.backupPresent) StoredSettings::DeleteKey(GameManager::BackupKey);
        else if (!c.backupReadable) StoredSettings::SetString(GameManager::BackupKey, "[oops");
        int warnings = Log::WarningCount();
        game = StartGame();

        EXPECT_GT(Log::WarningCount(), warnings) << c.what;
        std::string kept;
        // The set-aside copy is found by its key prefix, and its value must be the unreadable text
        // unchanged.
        for (auto& [key, value] : StoredSettings::All())
            if (key.starts_with(GameManager::QuarantineKeyPrefix)) kept = value;
        EXPECT_EQ(kept, c.record) << c.what;
        // A restored backup brings back the old user ID; a new record gets a fresh one, which is
        // how the two outcomes are told apart.
        if (c.backupReadable) EXPECT_EQ(game->gamerData.UserID(), started.UserID()) << c.what;
        else EXPECT_NE(game->gamerData.UserID(), started.UserID()) << c.what;
        // The record in use is stored again, so the next start reads it cleanly.
        EXPECT_EQ(Stored().UserID(), game->gamerData.UserID()) << c.what;
        QuitGame();
    }
    Log::SetQuiet(false);
}

TEST_F(ShellTest, AMissingOrMalformedTableStopsStartUpWithOneMessage) {
    struct Case {
        const char* asset;
        const char* text;  // null: the asset is removed
        const char* mentions;
    };
    const Case cases[] = {
        {"Config/TimePackages.json", nullptr, "Config/TimePackages"},
        {"Config/MemoryItem.json", "{\"UNIT\": {\"ConfigItems\": [\n  {\"CodeName\": \"A\",, }]}}", "line 2, column"},
        {"Config/DefaultLibraryItems.json", "{\"UNIT\": {\"items\": 5}}", "/UNIT/items"},
        {"Config/MemoryItem.json", "{\"UNIT\": {\"ConfigItems\": [{\"ControlTypeString\": \"SWIPE\"}]}}",
         "/UNIT/ConfigItems/0/ControlTypeString"},
        {"Config/PackageUnits.json", "[]", "Config/PackageUnits"},
    };
    Log::SetQuiet(true);
    for (const Case& c : cases) {
        // All tables are written anew, which undoes the damage of the previous case and leaves one
        // bad table at a time.
        WriteTables();
        if (c.text) assets.Write(c.asset, c.text);
        else std::filesystem::remove(assets.root() / c.asset);
        StoredSettings::DeleteAll();
        int errors = Log::ErrorCount();
        GameManager* game = StartGame();
        EXPECT_EQ(Log::ErrorCount(), errors + 1) << c.asset;
        ASSERT_TRUE(GameManager::StartupError().has_value()) << c.asset;
        EXPECT_NE(GameManager::StartupError()->find(c.mentions), std::string::npos) << *GameManager::StartupError();
        EXPECT_FALSE(game->loaded) << c.asset;
        // With a bad table no record is written, so a failed first start does not leave behind one
        // built from incomplete defaults.
        EXPECT_FALSE(StoredSettings::HasKey("GAMERDATA")) << c.asset;
        QuitGame();
    }
    Log::SetQuiet(false);
    WriteTables();
    StartGame();
    // The error text is static and outlives a controller, so a good start has to clear it.
    EXPECT_FALSE(GameManager::StartupError().has_value());
}

TEST_F(ShellTest, ASecondControllerRemovesItself) {
    GameManager* first = StartGame();
    SceneObject* other = SceneObject::Create("Another");
    other->AddComponent<GameManager>();
    // A frame runs before the lookup, and by then the whole object is gone, not just its second
    // controller.
    Engine::Get().Frame(0.02f);
    EXPECT_EQ(GameManager::Instance, first);
    EXPECT_EQ(SceneObject::Find("Another"), nullptr);
    QuitGame();
    EXPECT_EQ(GameManager::Instance, nullptr);
}

TEST_F(ShellTest, FlagsAndCountersGoStraightToTheStore) {
    StartGame();
    EXPECT_FALSE(GameManager::IsFinishTutorial(RawSaveGameKey::TUTORIAL_UNIT));
    GameManager::SaveKeyFinish(RawSaveGameKey::TUTORIAL_UNIT);
    EXPECT_TRUE(GameManager::IsFinishTutorial(RawSaveGameKey::TUTORIAL_UNIT));
    // The flag is stored under the enum's own name, so renaming a value would make finished
    // tutorials look unfinished.
    EXPECT_EQ(StoredSettings::GetString("TUTORIAL_UNIT"), "Done");
    EXPECT_FALSE(GameManager::IsFinishTutorial(RawSaveGameKey::TUTORIAL_BEGIN));

    EXPECT_FALSE(GameManager::IsFinishGoMap("DemoScene"));
    GameManager::SaveKeyGoMap("DemoScene");
    EXPECT_TRUE(GameManager::IsFinishGoMap("DemoScene"));
    // The map name itself is the key, in the same store as the other entries, so a map must not
    // share a name with one of them.
    EXPECT_EQ(StoredSettings::GetString("DemoScene"), "First");

    GameManager::UpTotalAdsInterstitial();
    GameManager::UpTotalAdsInterstitial();
    EXPECT_EQ(StoredSettings::GetInt("TotalAdsInterstitial"), 2);
}

TEST_F(ShellTest, TimersAreRemovedByOwner) {
    GameManager* game = StartGame();
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    SceneObject* idle = SceneObject::Create("Idle");
    int completed = 0;
    DataTimeLoading a1 = game->SetTimeLoading(a, 0.8f);
    a1.tweenerCore.OnComplete([&] { completed++; });
    DataTimeLoading a2 = game->SetTimeLoading(a, 0.8f);
    DataTimeLoading b1 = game->SetTimeLoading(b, 5.f);
    b1.tweenerCore.OnComplete([&] { completed++; });
    ASSERT_EQ(game->Timeloadings().size(), 3u);

    game->RemoveTween(idle);
    EXPECT_EQ(game->Timeloadings().size(), 3u);
    // Both timers of A leave the list and their tweens are killed at once, while B's timer keeps
    // running; removing by an owner without timers, as above, changes nothing.
    game->RemoveTween(a);
    ASSERT_EQ(game->Timeloadings().size(), 1u);
    EXPECT_FALSE(a1.tweenerCore.IsActive());
    EXPECT_FALSE(a2.tweenerCore.IsActive());
    EXPECT_TRUE(b1.tweenerCore.IsActive());
    EXPECT_EQ(completed, 0);  // killed, not completed

    // Without an object: only the timers whose owner is gone leave, and no tween is touched.
    DataTimeLoading idle1 = game->SetTimeLoading(idle, 5.f);
    // The object is destroyed on the spot, so B's timer has lost its owner by the next line
    // without a frame in between.
    DestroyImmediate(b);
    game->ClearTweenObj(nullptr);
    ASSERT_EQ(game->Timeloadings().size(), 1u);
    EXPECT_EQ(game->Timeloadings()[0].Onwer.Get(), idle);
    EXPECT_TRUE(idle1.tweenerCore.IsActive());

    // With an object: every running tween completes, then the object's timers leave.
    int idleDone = 0;
    idle1.tweenerCore.OnComplete([&] { idleDone++; });
    // Passing an object does more than RemoveTween: completion callbacks run here, where
    // RemoveTween leaves them uncalled.
    game->ClearTweenObj(idle);
    EXPECT_EQ(idleDone, 1);
    EXPECT_TRUE(game->Timeloadings().empty());
}
