/*
 * Pins the text form of the saved player record: the order of its keys, how missing, null, oddly
 * cased and wrongly typed values are read, and how the place of an error is named. Further tests
 * change a live record and check its library, its new marks, its repairs and what reaches the
 * stored settings. The ShellTest fixture writes small configuration tables and fixes the clock at
 * 10:00 on 5 March 2026 before each of its tests. A test that calls GamerData::Create itself must
 * call ReadAllConfigs first, because the new record is filled from those tables.
 */
#include <gtest/gtest.h>

#include "core/gamer_data.h"
#include "platform/storage/record_json.h"
#include "shell_fixture.h"
#include "util/enum_text.h"

TEST_F(ShellTest, AFreshRecordHasTheExactJsonShape) {
    ConfigManager::Instance().ReadAllConfigs();
    GamerData fresh = GamerData::Create();
    // The library comes from the fixture's DefaultLibraryItems.json: UNIT holding Human, then an
    // empty EXPLOSIVES. NgayHetHan is written before CodeName although the table lists them the
    // other way round, so the order belongs to the writer and not to the input.
    const std::string lib = R"({"UNIT":{"items":[{"NgayHetHan":"NONE","CodeName":"Human"}],"CodeName":"UNIT"},)"
                            R"("EXPLOSIVES":{"items":[],"CodeName":"EXPLOSIVES"}})";
    // TimePackages.json gives PackA the CodeName "Other", yet the record must carry the table key
    // "PackA" as its CodeName.
    const std::string packs = R"({"PackA":{"CurrentTime":0,"CurrentReward":0,"BundleStateString":"Running","CodeName":"PackA"},)"
                              R"("PackB":{"CurrentTime":0,"CurrentReward":0,"BundleStateString":"Running","CodeName":"PackB"}})";
    // The library and the packages each appear twice with the same content, first under a
    // capitalised key and then under a lower-case one. The user ID is taken from the record
    // itself, so its position is checked but not its value.
    const std::string expected = R"({"UserID":")" + fresh.UserID().value() + R"(","LibraryItems":)" + lib +
                                 R"(,"TimePackages":)" + packs + R"(,"libraryItems":)" + lib + R"(,"timePackages":)" +
                                 packs + R"(,"ItemNews":[],"UnlockItem":[],"UnlockItemDaily":[],"AllMods":{}})";
    EXPECT_EQ(fresh.ToJson(), expected);
}

TEST_F(ShellTest, AModIsWrittenWithItsReadOnlyPropertiesFirst) {
    DataMod mod;
    mod.ModID = "m1";
    mod.CodeName = "Human";
    mod.TypeSetupModString = "UNIT";
    mod.IsEnableInGame = true;
    mod.DataSetupMod = R"({"bodyparts":{}})";
    // IconName is built from the ModID, "m1" giving "Iconm1". Unset optional strings are written
    // as null instead of being left out, and DataSetupMod stays a string that holds JSON, so its
    // quotes are escaped.
    EXPECT_EQ(record_json::Write(mod),
              R"({"IconName":"Iconm1","ModID":"m1","OwnerID":null,"IsEnableInGame":true,"CodeName":"Human",)"
              R"("TypeString":null,"TypeSetupModString":"UNIT","IconRes":{"InformationInBytes":[],)"
              R"("numberOfElements":0,"SizeTexture":{"X":0,"Y":0},"CodeName":null},)"
              R"("DataSetupMod":"{\"bodyparts\":{}}","TemplateCodeName":null})");

    // A renamed mod keeps the template it was made from; a record without the field names it in
    // CodeName, as records did before.
    mod.TemplateCodeName = "Human";
    mod.CodeName = "Uncle Bob";
    DataMod back;
    record_json::Read(record_json::Write(mod), back);
    EXPECT_EQ(back.TemplateCode(), "Human");
    DataMod old;
    record_json::Read(R"({"ModID":"m2","CodeName":"Zombie"})", old);
    // Reading leaves the missing field empty; the fallback to CodeName happens only when
    // TemplateCode() is asked.
    EXPECT_FALSE(old.TemplateCodeName);
    EXPECT_EQ(old.TemplateCode(), "Zombie");

    ChildDataMod part;
    part.CodeName = "Head";
    part.ColliderTypeString = "circle";
    part.TypeMaterialString = "metal";
    // 62.5 has an exact binary form, so the expected text does not depend on how a float is
    // rounded for printing.
    part.ScaleTexture = 62.5f;
    std::string text = record_json::Write(part);
    // Read-only properties carry the enumeration numbers.
    EXPECT_TRUE(text.starts_with(R"({"TextureName":"Head","ColliderType":1,"TypeMaterial":5,"CodeName":"Head","ScaleTexture":62.5,)"))
        << text;
}

TEST_F(ShellTest, ReadingMatchesKeysByNameAndKeepsWhatIsMissing) {
    struct Case {
        const char* what;
        const char* json;
        std::function<void(const ChildDataMod&)> check;
    };
    const Case cases[] = {
        {"missing keys keep constructed values", R"({"CodeName": "Arm"})",
         [](const ChildDataMod& p) {
             EXPECT_EQ(p.CodeName, "Arm");
             EXPECT_EQ(p.ScaleTexture, ChildDataMod{}.ScaleTexture);
             EXPECT_EQ(p.ColliderTypeString, "BOX");
         }},
        {"read-only keys and unknown keys are ignored",
         R"({"TextureName": "X", "ColliderType": 2, "Extra": [1, {"a": null}], "CodeName": "Leg", "ColliderTypeString": "CIRCLE"})",
         [](const ChildDataMod& p) {
             EXPECT_EQ(p.CodeName, "Leg");
             // The JSON also gives ColliderType as 2, while CIRCLE has the number 1. Getting
             // CIRCLE shows that the string decides and the read-only number has no effect.
             EXPECT_EQ(p.ColliderType(), ColliderType::CIRCLE);
         }},
        {"any key order, whole floats as ints",
         R"({"Weight": 3, "isBurn": true, "ColliderPos": {"Y": -1.5, "X": 2}, "Resistance": 0.25})",
         [](const ChildDataMod& p) {
             EXPECT_EQ(p.Weight, 3.f);
             EXPECT_TRUE(p.isBurn);
             // Y stands before X in the input, so a reader that went by position would swap the
             // two.
             EXPECT_EQ(p.ColliderPos, Vector2Json(2, -1.5f));
             EXPECT_EQ(p.Resistance, 0.25f);
         }},
        {"null clears a string and keeps a number", R"({"CodeName": null, "Weight": null})",
         [](const ChildDataMod& p) {
             EXPECT_EQ(p.CodeName, "");
             EXPECT_EQ(p.Weight, 7.f);
         }},
        {"lower-case enumeration names", R"({"ColliderTypeString": "auto", "TypeMaterialString": "brick"})",
         [](const ChildDataMod& p) {
             EXPECT_EQ(p.ColliderType(), ColliderType::AUTO);
             EXPECT_EQ(p.TypeMaterial(), MeshMaterial::BRICK);
         }},
        {"numbers and unknown names of enumerations", R"({"ColliderTypeString": "1", "TypeMaterialString": "LAVA"})",
         [](const ChildDataMod& p) {
             EXPECT_EQ(p.ColliderType(), ColliderType::CIRCLE);
             // "LAVA" matches no enumerator and becomes NONE; it raises no error, unlike a value
             // of the wrong JSON type.
             EXPECT_EQ(p.TypeMaterial(), MeshMaterial::NONE);
         }},
    };
    for (const Case& c : cases) {
        ChildDataMod part;
        // Both values differ from what the cases supply, so a check can tell a field left alone
        // from one overwritten: a null Weight must leave this 7, while a null CodeName must
        // replace "Before" with an empty string.
        part.CodeName = "Before";
        part.Weight = 7;
        record_json::Read(c.json, part);
        SCOPED_TRACE(c.what);
        c.check(part);
    }
}

TEST_F(ShellTest, AValueOfTheWrongTypeNamesItsPlace) {
    struct Case {
        const char* json;
        // For valid JSON this is a path of keys and zero-based array positions, with "/" for the
        // root: the 3 in ["a", 3] is at /ItemNews/1. For broken JSON it is a line and column
        // counted from 1: the last case has two spaces, "a" and a space before the stray quote,
        // hence column 7.
        const char* where;
    };
    const Case cases[] = {
        {R"({"AllMods": {"m1": {"IconRes": {"InformationInBytes": "abc"}}}})", "/AllMods/m1/IconRes/InformationInBytes"},
        {R"({"ItemNews": ["a", 3]})", "/ItemNews/1"},
        {R"({"timePackages": {"P": {"CurrentReward": "many"}}})", "/timePackages/P/CurrentReward"},
        {R"({"AllMods": {"m1": {"IsEnableInGame": 1}}})", "/AllMods/m1/IsEnableInGame"},
        {R"({"libraryItems": []})", "/libraryItems"},
        {"[1]", "/"},
        {"{\n\"ItemNews\": [\n  \"a\" \"b\"]}", "line 3, column 7"},
    };
    for (const Case& c : cases) {
        try {
            GamerData::FromJson(c.json);
            ADD_FAILURE() << "read without complaint: " << c.json;
        } catch (const record_json::RecordError& e) {
            EXPECT_EQ(e.where(), c.where) << c.json << " -> " << e.what();
        }
    }
}

TEST_F(ShellTest, ARecordSurvivesTheRoundTrip) {
    ConfigManager::Instance().ReadAllConfigs();
    GamerData d = GamerData::Create();
    // The repeated "A" must survive as two entries, and the last mark needs non-ASCII letters,
    // quotes and a line break to come back unchanged.
    d.ItemNews = {"A", "A", "Ünïcode \"quoted\"\n"};
    d.timePackages.find("PackB")->second.SetBundleState(BundlState::Complete);
    // 1.1 has no exact float form, so the equality check below holds only if enough digits are
    // written to restore the same float.
    d.timePackages.find("PackB")->second.CurrentReward = 1.1f;
    DataMod mod;
    mod.Init(d.UserID(), TabType::UNIT, "Human");
    mod.IconRes = TextureSave::FromImage(TestImage(3, 2));
    d.AddOrCreateDataMod(mod);
    std::string text = d.ToJson();
    GamerData back = GamerData::FromJson(text);
    // Equal text covers every field that is written, but a field missing from both texts would go
    // unnoticed; the checks below therefore compare values directly.
    EXPECT_EQ(back.ToJson(), text);
    EXPECT_EQ(back.UserID(), d.UserID());
    EXPECT_EQ(back.ItemNews, d.ItemNews);
    EXPECT_EQ(back.timePackages.find("PackB")->second.CurrentReward, 1.1f);
    EXPECT_EQ(back.AllMods.find(mod.ModID)->second.IconRes, mod.IconRes);
}

TEST_F(ShellTest, LibraryAndNewMarks) {
    ConfigManager::Instance().ReadAllConfigs();
    GamerData d = GamerData::Create();
    d.AddElement("UNIT", "Human");  // already owned: no second item, but marked new again
    d.AddElement("UNIT", "Ninja");
    d.AddElement("MONSTER", "Slime");  // no such type: nothing at all
    EXPECT_EQ(d.libraryItems.find("UNIT")->second.items.size(), 2u);
    EXPECT_EQ(d.ItemNews, (std::vector<std::string>{"Human", "Ninja"}));
    EXPECT_FALSE(d.libraryItems.contains("MONSTER"));

    d.AddElement("UNIT", "Human");
    d.RemoveNewItem("Human");
    // Adding Human again made the marks Human, Ninja, Human. RemoveNewItem takes out only the
    // first match, which leaves Ninja, Human.
    EXPECT_EQ(d.ItemNews, (std::vector<std::string>{"Ninja", "Human"}));
    d.RemoveNewItem("Nobody");
    EXPECT_EQ(d.ItemNews.size(), 2u);

    // Unlike AddElement, GetLibrarySave creates an empty entry for a type it does not find, so
    // even a lookup can change the record.
    LibrarySave& added = d.GetLibrarySave("MONSTER");
    EXPECT_TRUE(added.items.empty());
    EXPECT_TRUE(d.libraryItems.contains("MONSTER"));
}

TEST_F(ShellTest, RemovingANewMarkSavesTheRecord) {
    GameManager* game = StartGame();
    game->gamerData.AddElement("UNIT", "Ninja");
    // No SaveGame call follows, so the removal itself has to write the record; the check reads the
    // stored text and not the live object.
    game->gamerData.RemoveNewItem("Ninja");
    EXPECT_TRUE(GamerData::FromJson(StoredSettings::GetString("GAMERDATA")).ItemNews.empty());
}

TEST_F(ShellTest, RepairsRestoreTheLibraryAndThePackages) {
    GameManager* game = StartGame();
    game->gamerData.libraryItems.clear();
    game->gamerData.GetLibrarySave("UNIT");  // one type, fewer than the two packages
    game->gamerData.timePackages.clear();
    // Saving must repair the record before storing it: the empty UNIT entry gets Human back, the
    // missing EXPLOSIVES entry returns, and both packages are restored.
    game->SaveGame();
    GamerData stored = GamerData::FromJson(StoredSettings::GetString("GAMERDATA"));
    EXPECT_EQ(stored.libraryItems.size(), 2u);
    EXPECT_TRUE(stored.libraryItems.find("UNIT")->second.Contains("Human"));
    EXPECT_EQ(stored.timePackages.size(), 2u);

    // Reading the packages repairs and saves too.
    game->gamerData.timePackages.clear();
    // The marker stands in for the stored record, so its disappearance proves that TimePackages()
    // saved.
    StoredSettings::SetString("GAMERDATA", "marker");
    EXPECT_EQ(game->gamerData.TimePackages().size(), 2u);
    EXPECT_NE(StoredSettings::GetString("GAMERDATA"), "marker");
}

TEST_F(ShellTest, ExpiryDates) {
    struct Case {
        const char* text;
        bool expired;
    };
    // The fixed clock reads 10:00:00 on 5 March 2026. Slashed dates are month first: "03/04/2026"
    // is 4 March and has expired, whereas read as 3 April it would not have. The limit is
    // inclusive, and text that is no date counts as never expiring.
    const Case cases[] = {
        {"NONE", false},
        {"03/04/2026 23:59:59", true},
        {"03/05/2026 10:00:00", true},  // the very moment
        {"03/05/2026 10:00:01", false},
        {"2027-01-01 00:00:00", false},
        {"not a date", false},
    };
    for (const Case& c : cases) {
        ItemSave item;
        item.NgayHetHan = c.text;
        EXPECT_EQ(item.IsDaHetHan(), c.expired) << c.text;
    }
    // The parsed text is reused; the answer still follows the clock.
    ItemSave item;
    item.NgayHetHan = "03/05/2026 10:00:01";
    Clock::SetOverride(LocalAt(2026, 3, 6));
    EXPECT_TRUE(item.IsDaHetHan());
}

TEST(EnumText, NamesAreWrittenAsTheyStandAndReadInAnyCase) {
    EXPECT_EQ(EnumName(BundlState::Complete), "Complete");
    EXPECT_EQ(EnumName(TabType::NAUTURAL_DISASTER), "NAUTURAL_DISASTER");
    EXPECT_EQ(ParseEnum("complete", BundlState::Running), BundlState::Complete);
    EXPECT_EQ(ParseEnum("alien_tech", TabType::NONE), TabType::ALIEN_TECH);
    // Digits are taken as the enumerator's number, so "7" gives UNIT, while 99 belongs to no
    // enumerator and yields the fallback.
    EXPECT_EQ(ParseEnum("7", TabType::NONE), TabType::UNIT);
    EXPECT_EQ(ParseEnum("99", TabType::NONE), TabType::NONE);
    EXPECT_EQ(ParseEnum("", TabType::NONE), TabType::NONE);
    EXPECT_EQ(ParseEnum("week", TypeTimeHSD::NONE), TypeTimeHSD::WEEK);
    // The fallback is WEEK here, so getting NONE shows that the number itself was matched.
    EXPECT_EQ(ParseEnum("99999999", TypeTimeHSD::WEEK), TypeTimeHSD::NONE);
    EXPECT_FALSE(TryParseEnum<ControlType>("SWIPE").has_value());
    EXPECT_EQ(TryParseEnum<ControlType>("Drag"), ControlType::DRAG);
}
