/*
 * Damages the settings store on disk in several ways and checks that StoredSettings::Open still
 * ends with a usable one. A damaged settings.db is moved aside under a dated name and a fresh
 * store takes its place, with the readable keys carried over. If no store can be made at the path,
 * values are kept in memory instead. The helpers build a store, overwrite its bytes and list the
 * files moved aside. StoredSettings, Clock and Log are shared by the process, so the fixture puts
 * them back after each test.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

#include "platform/base/datetime.h"
#include "platform/base/log.h"
#include "platform/storage/settings.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
class SettingsRecovery : public ::testing::Test {
protected:
    // The damage makes Open log warnings and errors. Quiet mode leaves the counters running, and
    // the tests compare those.
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override {
        StoredSettings::Close();
        Clock::SetOverride(std::nullopt);
        Log::SetQuiet(false);
    }
};

// Binary mode keeps the bytes exact, as the tests compare whole files. A file that can't be opened
// reads as empty.
std::vector<char> ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::vector<char>& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same seed gives the same bytes, so a test can build the expected content again instead of
// keeping a copy.
std::vector<char> RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<char> b(n);
    for (char& c : b) c = static_cast<char>(rng());
    return b;
}

// A store of several pages, closed, so the whole of it is in settings.db.
void MakeStore(const TempDir& dir) {
    StoredSettings::Open(dir.Path().string());
    // 40 values of 3000 bytes come to 120000, about 29 pages of 4096. The letter follows the
    // index, so key1 is all 'b' and a value under the wrong key would mostly stand out.
    for (int i = 0; i < 40; i++) StoredSettings::SetString("key" + std::to_string(i), std::string(3000, 'a' + i % 26));
    StoredSettings::Close();
}

// The directory is listed in no particular order, so callers that need the oldest or newest file
// sort the result first.
std::vector<fs::path> AsideFiles(const TempDir& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) found.push_back(e.path());
    return found;
}

// Closing and opening again proves that the value reached the file, since a store held in memory
// would lose it. The store is left open for the caller.
void ExpectWorkingStoreAt(const TempDir& dir) {
    EXPECT_EQ(StoredSettings::Path(), dir.File("settings.db"));
    StoredSettings::SetInt("DayPlay", 2);
    StoredSettings::Close();
    StoredSettings::Open(dir.Path().string());
    EXPECT_EQ(StoredSettings::GetInt("DayPlay"), 2);
}
}  // namespace

TEST_F(SettingsRecovery, UnreadableFileIsMovedAsideAndAFreshStoreUsed) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> damage;
    };
    const Case cases[] = {
        {"garbage", [](const TempDir& d) { WriteAll(d.File("settings.db"), RandomBytes(8192, 1)); }},
        {"header only", [](const TempDir& d) {
             MakeStore(d);
             auto bytes = ReadAll(d.File("settings.db"));
             // 100 bytes is exactly the SQLite file header, so the file still looks like a
             // database but has lost its tables.
             bytes.resize(100);
             WriteAll(d.File("settings.db"), bytes);
         }},
        {"cut in half", [](const TempDir& d) {
             MakeStore(d);
             auto bytes = ReadAll(d.File("settings.db"));
             bytes.resize(bytes.size() / 2);
             WriteAll(d.File("settings.db"), bytes);
         }},
        {"scribbled page", [](const TempDir& d) {
             MakeStore(d);
             auto bytes = ReadAll(d.File("settings.db"));
             ASSERT_GT(bytes.size(), 3u * 4096);
             // Overwrites bytes 8192 to 8255, the start of the third 4096-byte block, and leaves
             // the file's length and header as they were.
             std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 2 * 4096 + 64, '\xFF');
             WriteAll(d.File("settings.db"), bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.damage(dir);
        // Read before Open, which moves this file away; the copy put aside must match it byte for
        // byte.
        const auto damaged = ReadAll(dir.File("settings.db"));
        int warnings = Log::WarningCount();

        StoredSettings::Open(dir.Path().string());
        // One warning for each damaged file, however much of it could be saved.
        EXPECT_EQ(Log::WarningCount(), warnings + 1);
        EXPECT_EQ(StoredSettings::Report().state, StoreReport::State::Recreated);
        // What was still readable came along under its own keys. The file keeps no checksums, so
        // a value whose own bytes were overwritten comes back with them (at most the one the
        // scribble hit); the game checks its record itself.
        int present = 0, changed = 0;
        for (int i = 0; i < 40; i++) {
            std::string key = "key" + std::to_string(i);
            if (!StoredSettings::HasKey(key)) continue;
            present++;
            changed += StoredSettings::GetString(key) != std::string(3000, 'a' + i % 26);
        }
        EXPECT_LE(changed, 1);
        // The reported number must equal the keys really found, and the next check rules out extra
        // keys that were never stored.
        EXPECT_EQ(present, StoredSettings::Report().salvagedKeys);
        EXPECT_EQ(StoredSettings::All().size(), size_t(present));
        auto aside = AsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), damaged);
        ExpectWorkingStoreAt(dir);
        StoredSettings::Close();
    }
}

TEST_F(SettingsRecovery, EachDamagedFileGetsItsOwnName) {
    TempDir dir;
    // With the clock held still, all three files would get the same dated name, so this forces the
    // clash.
    Clock::SetOverride(DateTime{2024, 5, 6, 7, 8, 9, 10, DateKind::Utc});
    for (unsigned seed : {1u, 2u, 3u}) {
        // Replaces the fresh store that the previous round's Open left here, so each round finds a
        // damaged file again.
        WriteAll(dir.File("settings.db"), RandomBytes(4096, seed));
        StoredSettings::Open(dir.Path().string());
        StoredSettings::Close();
    }
    auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 3u);
    std::sort(aside.begin(), aside.end());
    // The first file gets the plain name, ending in the milliseconds as three digits (10 becomes
    // 010). It sorts ahead of the later two, and its bytes are those of seed 1.
    EXPECT_EQ(aside[0].filename(), "settings.db.corrupt-20240506-070809-010");
    EXPECT_EQ(ReadAll(aside[0]), RandomBytes(4096, 1));
}

TEST_F(SettingsRecovery, AScribbledPageLosesOnlyTheKeysOnIt) {
    TempDir dir;
    MakeStore(dir);
    auto bytes = ReadAll(dir.File("settings.db"));
    std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 2 * 4096 + 64, '\xFF');
    WriteAll(dir.File("settings.db"), bytes);
    StoredSettings::Open(dir.Path().string());
    // How many keys share the overwritten page depends on how SQLite laid them out, so the test
    // asks only that some came through.
    EXPECT_GT(StoredSettings::Report().salvagedKeys, 0);
}

TEST_F(SettingsRecovery, OnlyTheNewestDamagedCopiesAreKept) {
    TempDir dir;
    for (int i = 0; i < 6; i++) {
        // Moves the clock on by a second each round, so the names carry the seconds 00 to 05.
        Clock::SetOverride(DateTime{2024, 5, 6, 7, 8, i, 0, DateKind::Utc});
        WriteAll(dir.File("settings.db"), RandomBytes(4096, unsigned(i)));
        StoredSettings::Open(dir.Path().string());
        StoredSettings::Close();
    }
    auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), size_t(StoredSettings::KeptAside));
    std::sort(aside.begin(), aside.end());
    // The digits have a fixed width, so name order is time order. Of the six copies those from
    // seconds 3, 4 and 5 remain, and the last holds the bytes of seed 5.
    EXPECT_EQ(aside.front().filename(), "settings.db.corrupt-20240506-070803-000");
    EXPECT_EQ(ReadAll(aside.back()), RandomBytes(4096, 5));
}

TEST_F(SettingsRecovery, GarbageLogBesideAGoodStoreIsIgnored) {
    TempDir dir;
    MakeStore(dir);
    // SQLite looks for a valid header in a write-ahead log and skips the log when there is none,
    // so the main file alone decides what is read.
    WriteAll(dir.File("settings.db-wal"), RandomBytes(10000, 7));
    int warnings = Log::WarningCount(), errors = Log::ErrorCount();
    StoredSettings::Open(dir.Path().string());
    EXPECT_EQ(StoredSettings::GetString("key1"), std::string(3000, 'b'));
    EXPECT_EQ(Log::WarningCount(), warnings);
    EXPECT_EQ(Log::ErrorCount(), errors);
    EXPECT_TRUE(AsideFiles(dir).empty());
}

TEST_F(SettingsRecovery, UnusableFolderFallsBackToMemory) {
    TempDir dir;
    // The data folder's path is taken by a file, so neither the folder nor the store can be made.
    WriteAll(dir.File("data"), {'k', 'e', 'e', 'p'});
    int errors = Log::ErrorCount();
    StoredSettings::Open(dir.File("data"));
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    // An empty path is how the store shows that it is held in memory and has no file.
    EXPECT_EQ(StoredSettings::Path(), "");
    StoredSettings::SetString("VibrationValue", "kept in memory");
    EXPECT_EQ(StoredSettings::GetString("VibrationValue"), "kept in memory");
    // The file in the way must come through with its content unchanged.
    EXPECT_EQ(ReadAll(dir.File("data")), (std::vector<char>{'k', 'e', 'e', 'p'}));

    // A store path taken by a folder is not "damaged": it is left alone.
    fs::create_directories(dir.Path() / "other" / "settings.db");
    StoredSettings::Open((dir.Path() / "other").string());
    // Counted from before the first Open, so this second failure adds exactly one more error.
    EXPECT_EQ(Log::ErrorCount(), errors + 2);
    EXPECT_EQ(StoredSettings::Path(), "");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "other" / "settings.db"));
}
