#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

#include "platform/storage/settings.h"
#include "support/temp_dir.h"

// A second game on the same folder holds the file while it writes; this one waits its turn
// instead of failing the save.
TEST(SettingsBusy, AWriteWaitsForAnotherWriterOnTheSameFile) {
    TempDir dir;
    StoredSettings::Open(dir.Path().string());
    ASSERT_TRUE(StoredSettings::SetString("GAMERDATA", "first"));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("settings.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    EXPECT_TRUE(StoredSettings::SetString("GAMERDATA", "second"));
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(StoredSettings::GetString("GAMERDATA"), "second");
    StoredSettings::Close();
}
