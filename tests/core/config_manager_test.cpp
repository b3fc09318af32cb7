/*
 * Exercises the reading of the game's configuration tables into one shared ConfigManager. The
 * ShellTest cases work on small tables written by the fixture and cover key handling, rereading,
 * text assets and picture decoding. The last test points the resource root at the shipped assets
 * instead and cross-checks the tables against each other, so that a name used in one table is
 * found in those that depend on it. ReadAllConfigs has to run before the tables are looked at.
 */
#include <gtest/gtest.h>

#include "core/config_manager.h"
#include "shell_fixture.h"
#include "util/enum_text.h"

TEST_F(ShellTest, TablesAreReadWithTheirKeysAsCodeNames) {
    ConfigManager& c = ConfigManager::Instance();
    c.ReadAllConfigs();
    ASSERT_TRUE(c.timePackages.contains("PackA"));
    EXPECT_EQ(c.timePackages.find("PackA")->second.CodeName, "PackA");  // the text said "Other"
    EXPECT_EQ(c.timePackages.find("PackA")->second.AdsReward, 2);
    EXPECT_EQ(c.TextureConfig.find("IconHuman")->second.CodeName, "IconHuman");
    EXPECT_EQ(c.defaultSave.find("UNIT")->second.CodeName, "UNIT");
    EXPECT_EQ(c.memoryConfig.find("UNIT")->second.CodeName, "UNIT");
    EXPECT_EQ(c.packageUnits, std::vector<std::string>{"Ninja"});
    EXPECT_EQ(c.lockItems, std::vector<std::string>{"Robot"});
    EXPECT_EQ(c.nativeAds.find("UNIT")->second, (std::vector<int>{2, 5}));

    const MemoryItem& units = c.memoryConfig.find("UNIT")->second;
    std::vector<ConfigItem> normal = units.ItemsNormal();
    // UNIT has at least two items, but ItemsNormal keeps just Human; the item at index 1, a DRAG
    // item with a WEEK time, is filtered out.
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].CodeName, "Human");
    EXPECT_EQ(units.ConfigItems[1].ControlTypeEnum(), ControlType::DRAG);
    EXPECT_EQ(units.ConfigItems[1].TimeHSD(), TypeTimeHSD::WEEK);
    EXPECT_TRUE(c.memoryConfig.find("BUILDING")->second.ItemsNormal().empty());
}

TEST_F(ShellTest, ReadingAgainReplacesTheTables) {
    ConfigManager& c = ConfigManager::Instance();
    c.ReadAllConfigs();
    // This copy is taken before the second read, to show that replacing the manager's tables
    // leaves a table already handed out with its old entries.
    Dict<ConfigTimePackage> handedOut = c.timePackages;
    assets.Write("Config/TimePackages.json", R"({"Only": {"ListRewards": [], "AdsReward": 9}})");
    c.ReadAllConfigs();
    EXPECT_EQ(c.timePackages.size(), 1u);
    EXPECT_TRUE(handedOut.contains("PackA"));
    // A failed read keeps every table as it was.
    assets.Write("Config/NativeAdsInBattle.json", "{");
    // The lone brace is cut-off JSON, so the read throws. TimePackages is still the one-entry
    // table of the previous read, and the ad list keeps its two numbers.
    EXPECT_THROW(c.ReadAllConfigs(), ConfigError);
    EXPECT_TRUE(c.timePackages.contains("Only"));
    EXPECT_EQ(c.nativeAds.find("UNIT")->second.size(), 2u);
}

TEST_F(ShellTest, TextAssetsComeFromTheConfigFolderOrTheGivenOne) {
    assets.Write("Other/Human.txt", "elsewhere");
    EXPECT_EQ(ConfigManager::ReadConfigTextAsset("Human", "Other/"), "elsewhere");
    // Without a folder argument the name is looked up among the configuration assets, so this must
    // be the unit setup and not the text just written under Other/.
    EXPECT_NE(ConfigManager::ReadConfigTextAsset("Human")->find("bodyparts"), std::string::npos);
    EXPECT_FALSE(ConfigManager::ReadConfigTextAsset("Nobody").has_value());
    // A name with parent steps gives an empty optional, the same answer as a name that has no
    // asset.
    EXPECT_FALSE(ConfigManager::ReadConfigTextAsset("../../etc/passwd").has_value());
}

TEST_F(ShellTest, UpdateNotesDecodeTheirPicturesOrNone) {
    TextureSave pic = TextureSave::FromImage(TestImage(2, 3));
    RemoteInforUpdateApp notes;
    notes.TextureConfig = {pic, pic};
    auto icons = notes.TextureIcon();
    ASSERT_TRUE(icons.has_value());
    ASSERT_EQ(icons->size(), 2u);
    EXPECT_EQ((*icons)[1].height, 3);
    notes.TextureConfig.push_back(TextureSave{});  // one without pieces spoils the list
    // The result is all or nothing: two good pictures do not make up for one that cannot be
    // decoded, so callers never get a shortened list.
    EXPECT_FALSE(notes.TextureIcon().has_value());
    RemoteInforUpdateApp local = ConfigManager::Instance().RemoteInforUpdateAppLocal();
    EXPECT_EQ(local.ContentText, std::vector<std::string>{"Fixes"});
}

// The tables the game ships: every one reads, and they hold together.
TEST(ShippedConfiguration, EveryTableIsWellFormedAndConsistent) {
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    ConfigManager& c = ConfigManager::Instance();
    ASSERT_NO_THROW(c.ReadAllConfigs());
    ASSERT_NO_THROW(c.RemoteInforUpdateAppLocal());
    EXPECT_TRUE(c.RemoteInforUpdateAppLocal().TextureIcon().has_value());
    ASSERT_GE(c.timePackages.size(), 2u);
    EXPECT_GE(c.defaultSave.size(), c.timePackages.size());

    // The tab values 1 to 9 are turned into their enum names, and each name must be a key of the
    // memory table. The loop after this one checks the other direction.
    for (int tab = 1; tab <= 9; tab++) {
        const std::string& name = EnumName(static_cast<TabType>(tab));
        EXPECT_TRUE(c.memoryConfig.contains(name)) << name;
    }
    // ParseEnum falls back to NONE, so a key that is no tab name shows up here as NONE.
    for (const auto& [tab, _] : c.memoryConfig) EXPECT_NE(ParseEnum(tab, TabType::NONE), TabType::NONE) << tab;
    for (const auto& [tab, _] : c.nativeAds) EXPECT_TRUE(c.memoryConfig.contains(tab)) << tab;
    for (const auto& [code, package] : c.timePackages) {
        EXPECT_FALSE(package.ListRewards.empty()) << code;
        EXPECT_GT(package.AdsReward, 0) << code;
        // A reward's Feature names the library tab it is added to when the package is claimed, so
        // the default save must already hold that tab.
        for (const DataItem& reward : package.ListRewards)
            EXPECT_TRUE(c.defaultSave.contains(reward.Feature)) << code << " gives to " << reward.Feature;
    }
    // Every unit the menu offers is a template the Creator can start from: a setup and an icon.
    const MemoryItem& units = c.memoryConfig.find("UNIT")->second;
    ASSERT_FALSE(units.ConfigItems.empty());
    for (const ConfigItem& unit : units.ConfigItems) {
        auto setupText = ConfigManager::ReadConfigTextAsset(unit.CodeName);
        ASSERT_TRUE(setupText.has_value()) << unit.CodeName;
        auto setup = DataSetupMod::Parse(*setupText);
        // ASSERT is used where the next lines dereference the value; a failed EXPECT would carry
        // on into an empty optional.
        ASSERT_TRUE(setup.has_value()) << unit.CodeName;
        EXPECT_FALSE(setup->bodyparts.empty()) << unit.CodeName;
        for (const auto& [part, child] : setup->bodyparts) {
            // The part name is stored twice, as the key and inside the entry, and the two must
            // agree.
            EXPECT_EQ(child.CodeName, part) << unit.CodeName;
            EXPECT_TRUE(TryParseEnum<ColliderType>(child.ColliderTypeString).has_value()) << unit.CodeName << "/" << part;
            EXPECT_TRUE(TryParseEnum<MeshMaterial>(child.TypeMaterialString).has_value()) << unit.CodeName << "/" << part;
        }
        // Icons are found by naming convention: the unit Human needs the entry IconHuman.
        auto icon = c.TextureConfig.find("Icon" + unit.CodeName);
        ASSERT_NE(icon, c.TextureConfig.end()) << unit.CodeName;
        auto picture = icon->second.Decode();
        ASSERT_TRUE(picture.has_value()) << unit.CodeName;
        // The size is recorded beside the encoded picture, so a picture replaced without updating
        // it is caught here.
        EXPECT_EQ(picture->width, int(icon->second.SizeTexture.X)) << unit.CodeName;
    }
}
