/*
 * Exercises a store that keeps strings, ints and floats under text keys, in memory at first and in
 * settings.db once a folder is opened. The store is reached through static calls and is shared by
 * the whole process, so the fixture closes it after a test, and a test that wants a file opens it
 * on its own temporary folder. Persistence is checked by closing and opening the same folder
 * again, then reading back.
 */
#include "platform/storage/settings.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {
class Settings : public ::testing::Test {
protected:
    // TearDown runs before the fixture's members are destroyed, so the store is closed before dir
    // goes away.
    void TearDown() override { StoredSettings::Close(); }
    TempDir dir;
};
}  // namespace

TEST_F(Settings, ValuesKeepTheirKind) {
    StoredSettings::Open(dir.Path().string());
    StoredSettings::SetString("Day", "07/01/2024 00:00:00");
    StoredSettings::SetInt("DaySave", 20240701);
    // 0.1 has no exact binary form, and the check below compares floats exactly, so any rounding
    // on the way in or out would show.
    StoredSettings::SetFloat("Ratio", 0.1f);
    StoredSettings::SetInt("DayTake", -1);

    // A getter of another kind gives back the caller's default instead of converting, except that
    // GetFloat also reads ints. 20240701 is above 2^24, so as a float it becomes 20240700 on both
    // sides of the comparison.
    struct Case {
        const char* key;
        std::string asString;
        int asInt;
        float asFloat;
    };
    // Defaults used below: "def", -7 and -7.5.
    const Case cases[] = {
        {"Day", "07/01/2024 00:00:00", -7, -7.5f},
        {"DaySave", "def", 20240701, 20240701.0f},
        {"DayTake", "def", -1, -1.0f},
        {"Ratio", "def", -7, 0.1f},
        {"Missing", "def", -7, -7.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredSettings::GetString(c.key, "def"), c.asString) << c.key;
        EXPECT_EQ(StoredSettings::GetInt(c.key, -7), c.asInt) << c.key;
        EXPECT_EQ(StoredSettings::GetFloat(c.key, -7.5f), c.asFloat) << c.key;
    }

    // Writing another kind under a key replaces the value and its kind.
    StoredSettings::SetInt("Day", 3);
    EXPECT_EQ(StoredSettings::GetString("Day", "def"), "def");
    EXPECT_EQ(StoredSettings::GetInt("Day"), 3);
}

TEST_F(Settings, SurviveReopeningAndDeletesStick) {
    StoredSettings::Open(dir.Path().string());
    EXPECT_EQ(StoredSettings::Path(), dir.File("settings.db"));
    StoredSettings::SetString("GAMERDATA", "{\"ItemNews\":[]}");
    StoredSettings::SetInt("SoundValue", 0);
    StoredSettings::SetFloat("Volume", 0.75f);
    StoredSettings::SetString("TUTORIAL_BEGIN", "Done");
    StoredSettings::DeleteKey("TUTORIAL_BEGIN");
    // Deleting a key that does not exist must leave the other entries alone.
    StoredSettings::DeleteKey("never-written");
    StoredSettings::Close();

    StoredSettings::Open(dir.Path().string());
    EXPECT_EQ(StoredSettings::GetString("GAMERDATA"), "{\"ItemNews\":[]}");
    // The default of 1 tells a stored 0 from a missing key.
    EXPECT_EQ(StoredSettings::GetInt("SoundValue", 1), 0);
    EXPECT_EQ(StoredSettings::GetFloat("Volume"), 0.75f);
    EXPECT_FALSE(StoredSettings::HasKey("TUTORIAL_BEGIN"));
    EXPECT_TRUE(StoredSettings::HasKey("SoundValue"));

    StoredSettings::DeleteAll();
    StoredSettings::Close();
    StoredSettings::Open(dir.Path().string());
    EXPECT_TRUE(StoredSettings::All().empty());
}

TEST_F(Settings, OpenMakesTheFolder) {
    // Neither "a" nor "b" exists yet, so both levels have to be created.
    std::string nested = (dir.Path() / "a" / "b").string();
    StoredSettings::Open(nested);
    StoredSettings::SetInt("Day", 1);
    StoredSettings::Save();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(nested) / "settings.db"));
    EXPECT_EQ(StoredSettings::Path(), (std::filesystem::path(nested) / "settings.db").string());
}

TEST_F(Settings, WorkInMemoryWithoutOpen) {
    // Closing a store that was not opened must do no harm.
    StoredSettings::Close();
    EXPECT_EQ(StoredSettings::Path(), "");
    StoredSettings::SetInt("DemoScene-uses", 4);
    EXPECT_EQ(StoredSettings::GetInt("DemoScene-uses"), 4);
    StoredSettings::Save();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    // A memory store is not kept past Close, and opening a folder does not inherit it.
    StoredSettings::Close();
    EXPECT_FALSE(StoredSettings::HasKey("DemoScene-uses"));
    StoredSettings::SetInt("DemoScene-uses", 4);
    StoredSettings::Open(dir.Path().string());
    EXPECT_FALSE(StoredSettings::HasKey("DemoScene-uses"));
}

TEST_F(Settings, AnyKeyAndValueBytesAreStoredAsGiven) {
    StoredSettings::Open(dir.Path().string());
    const std::string big(3'000'000, 'x');
    // The explicit lengths keep the zero bytes, where a plain literal would stop at the first one.
    // The separate "nul" row would collide with the longer key if the store cut keys there.
    const std::pair<std::string, std::string> entries[] = {
        {"", "empty key"},
        {"'; DROP TABLE settings; --", "quote \" and ' marks"},
        {"?1", "a placeholder as a key"},
        {"Ключ 键", "unicode \u00e9\u4e2d"},
        {std::string("nul\0inside", 10), std::string("a\0b\0", 4)},
        {"nul", "not the same key as nul\\0inside"},
        {"big", big},
        {"blank", ""},
    };
    for (const auto& [k, v] : entries) StoredSettings::SetString(k, v);
    StoredSettings::Close();
    StoredSettings::Open(dir.Path().string());
    for (const auto& [k, v] : entries) {
        EXPECT_TRUE(StoredSettings::HasKey(k)) << k;
        EXPECT_EQ(StoredSettings::GetString(k, "def"), v) << k;
    }
    // Two keys merged into one would give 7 entries instead of 8.
    EXPECT_EQ(StoredSettings::All().size(), std::size(entries));
}

// Runs in memory, with "b" written before "a" to show the sorting. Floats come out in short form:
// "0.1" and "3", not "0.100000" and "3.000000".
TEST_F(Settings, AllListsEveryKeyInOrderAsText) {
    StoredSettings::SetString("b", "text");
    StoredSettings::SetInt("a", -42);
    StoredSettings::SetFloat("c", 0.1f);
    StoredSettings::SetFloat("d", 3.0f);
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(StoredSettings::All(), (Entries{{"a", "-42"}, {"b", "text"}, {"c", "0.1"}, {"d", "3"}}));
}
