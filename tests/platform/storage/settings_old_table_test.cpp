#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

#include "platform/storage/settings.h"
#include "support/temp_dir.h"

namespace {
std::string TableSql(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    std::string sql;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE name = 'settings'", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        sql = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return sql;
}
}  // namespace

// A store written by an earlier version kept its values inside the key's index. It opens with
// every key, value and kind as they were, moved to the current table, and goes on saving.
TEST(SettingsOldTable, AStoreOfTheOldShapeKeepsEveryKeyAndMovesToTheNewTable) {
    TempDir dir;
    const std::string file = dir.File("settings.db");
    const std::string record(300000, 'r');  // spills over many pages, as a record does
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql =
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO settings VALUES('GAMERDATA', '" + record + "'), ('DaySave', 20240701), ('Volume', 0.75),"
            "('TUTORIAL_BEGIN', 'Done')";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_NE(TableSql(file).find("WITHOUT ROWID"), std::string::npos);

    StoredSettings::Open(dir.Path().string());
    EXPECT_EQ(StoredSettings::Report().state, StoreReport::State::Saved);
    EXPECT_EQ(TableSql(file).find("WITHOUT ROWID"), std::string::npos) << TableSql(file);
    EXPECT_EQ(StoredSettings::GetString("GAMERDATA"), record);
    EXPECT_EQ(StoredSettings::GetInt("DaySave"), 20240701);
    EXPECT_EQ(StoredSettings::GetString("DaySave", "def"), "def");  // still a number
    EXPECT_EQ(StoredSettings::GetFloat("Volume"), 0.75f);
    EXPECT_EQ(StoredSettings::GetString("TUTORIAL_BEGIN"), "Done");
    EXPECT_TRUE(StoredSettings::SetString("GAMERDATA", "saved again"));
    StoredSettings::Close();

    StoredSettings::Open(dir.Path().string());
    EXPECT_EQ(StoredSettings::GetString("GAMERDATA"), "saved again");
    EXPECT_EQ(StoredSettings::All().size(), 4u);
    StoredSettings::Close();
}
