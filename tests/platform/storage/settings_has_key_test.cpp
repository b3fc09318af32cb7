#include <gtest/gtest.h>

#include "platform/storage/settings.h"
#include "support/temp_dir.h"

// Whether a key is there depends on the key alone: any kind, any size, even an empty text.
TEST(SettingsHasKey, AnswersForEveryKindAndSizeOfValue) {
    TempDir dir;
    StoredSettings::Open(dir.Path().string());
    StoredSettings::SetString("Empty", "");
    StoredSettings::SetString("Large", std::string(3'000'000, 'x'));
    StoredSettings::SetInt("Zero", 0);
    StoredSettings::SetFloat("Half", 0.5f);
    for (const char* key : {"Empty", "Large", "Zero", "Half"}) EXPECT_TRUE(StoredSettings::HasKey(key)) << key;
    EXPECT_FALSE(StoredSettings::HasKey("Absent"));
    EXPECT_FALSE(StoredSettings::HasKey(""));

    StoredSettings::DeleteKey("Large");
    EXPECT_FALSE(StoredSettings::HasKey("Large"));
    EXPECT_TRUE(StoredSettings::HasKey("Empty"));
    StoredSettings::DeleteAll();
    EXPECT_FALSE(StoredSettings::HasKey("Empty"));
    StoredSettings::Close();
    // In memory, before any store is opened, the same holds.
    StoredSettings::SetString("Mem", "");
    EXPECT_TRUE(StoredSettings::HasKey("Mem"));
    StoredSettings::DeleteAll();
}
