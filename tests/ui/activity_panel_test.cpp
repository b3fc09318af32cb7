// The unit panel as a player meets it, run headless by the sandbox binary: two units, the hand
// on, a tap on the first opens its panel; attack and team 3 act on it; a tap on the second
// replaces the panel; closing and tapping again reopens it; a tap on bare ground, an undo and a
// cleared battle each close it.
#include <gtest/gtest.h>

#include "platform/base/image.h"
#include "support/dump_json.h"
#include "support/frame_checks.h"
#include "support/run_sandbox.h"
#include "support/into_battle.h"
#include "support/temp_dir.h"

namespace {
const std::string kScript = std::string(kIntoBattle) + R"(select Human
frames 2
tap-world -10 6
wait 1.2
tap-world -16 6
wait 1.5
press ButtonHand
frames 2
tap-world -10 1.6
frames 3
screenshot 01_panel.png
dump 01_panel.json
press PopupActivityUnit/Panel/Buttons/ButtonAutoAtk
frames 2
dump 02_attack.json
press PopupActivityUnit/Panel/Buttons/ButtonAutoAtk
frames 2
dump 03_attack_off.json
press PopupActivityUnit/Panel/Buttons/ButtonTeam
frames 2
screenshot 04_team.png
press PopupActivityUnit/Panel/SetTeam/Team3
frames 2
dump 05_team.json
tap-world -16 1.6
frames 1
dump 06_replacing.json
wait 0.3
dump 07_replaced.json
press PopupActivityUnit/Panel/Buttons/ButtonClose
frames 2
dump 08_closed.json
tap-world -16 1.6
frames 2
dump 09_reopened.json
tap-world 12 1.2
frames 2
dump 10_bare_ground.json
tap-world -16 1.6
frames 2
press ButtonUndo
frames 2
dump 11_undo.json
tap-world -10 1.6
frames 2
dump 12_before_clear.json
call BattleManager.ClearCacheObj
frames 3
dump 13_cleared.json
)";

// A field of the first component of that type on the named object.
Json Field(const Json& object, const std::string& type, const std::string& field) {
    for (const Json& c : object.value("components", Json::array()))
        if (c.value("type", "") == type) return c["fields"][field];
    return Json();
}

Json Popups(const Json& dump) { return dump["interface"]["popups"]; }

// The shown panel's name line.
std::string PanelName(const Json& dump) {
    Json panel = FindObject(dump["objects"], "PopupActivityUnit");
    Json text = Field(FindObject(panel, "Name"), "Text", "text");
    return text.is_string() ? text.get<std::string>() : "";
}
}  // namespace

TEST(ActivityPanel, TheUnitPanelOpensActsReplacesAndCloses) {
    TempDir dir;
    std::ofstream(dir.File("panel.txt")) << kScript;
    ASSERT_EQ(RunSandbox("--seed 1 --scene Bootstrap --services consent=none --width 1280 --height 720 --script panel.txt --data-dir data",
                         dir.Path().string(), dir.File("log.txt")),
              0);
    auto dump = [&](const std::string& s) { return LoadJson(dir.Path() / (s + ".json")); };
    for (const char* shot : {"01_panel", "04_team"}) {
        Image image;
        ASSERT_TRUE(LoadImageFile(dir.File(std::string(shot) + ".png"), image)) << shot;
        EXPECT_GT(DistinctColours(image), 12u) << shot << " is blank";
    }

    Json opened = dump("01_panel");
    ASSERT_EQ(opened["units"].size(), 2u);
    EXPECT_EQ(Popups(opened), (Json{"PopupActivityUnit"})) << "a hand tap on a unit opens its panel";
    EXPECT_EQ(PanelName(opened), "Human");
    EXPECT_FALSE(FindObject(opened["objects"], "SliderRange")["active"].get<bool>()) << "not fighting: no range";
    EXPECT_FALSE(FindObject(opened["objects"], "SetTeam")["active"].get<bool>());

    // The first unit is the first Human spawned; its activity says whether it fights.
    auto fighting = [&](const Json& d) {
        return Field(FindObject(d["objects"], "Human0"), "ActivityUnit", "ReadyFight").get<bool>();
    };
    Json attack = dump("02_attack");
    EXPECT_TRUE(fighting(attack));
    EXPECT_TRUE(FindObject(attack["objects"], "SliderRange")["active"].get<bool>()) << "the range slider shows";
    EXPECT_FALSE(fighting(dump("03_attack_off")));
    EXPECT_FALSE(FindObject(dump("03_attack_off")["objects"], "SliderRange")["active"].get<bool>());

    Json team = dump("05_team");
    EXPECT_EQ(team["units"][0]["team"], 3) << "team 3 chosen for the unit shown";
    EXPECT_EQ(team["units"][1]["team"], 0) << "the other unit keeps its team";
    EXPECT_FALSE(FindObject(team["objects"], "SetTeam")["active"].get<bool>()) << "the chooser closes on a choice";

    EXPECT_EQ(Popups(dump("06_replacing")).size(), 2u) << "the replaced panel lingers a moment";
    EXPECT_EQ(Popups(dump("07_replaced")), (Json{"PopupActivityUnit"})) << "then only the new one is left";
    EXPECT_EQ(Popups(dump("08_closed")), Json::array());
    EXPECT_EQ(dump("08_closed")["touch"]["selected"], nullptr) << "closing lets go of the selection";
    EXPECT_EQ(Popups(dump("09_reopened")), (Json{"PopupActivityUnit"})) << "a second tap on the same unit reopens it";
    EXPECT_EQ(Popups(dump("10_bare_ground")), Json::array()) << "a tap on bare ground closes it";
    Json undo = dump("11_undo");
    EXPECT_EQ(undo["units"].size(), 1u);
    EXPECT_EQ(Popups(undo), Json::array()) << "undoing its unit closes the panel";
    EXPECT_EQ(Popups(dump("12_before_clear")), (Json{"PopupActivityUnit"}));
    EXPECT_EQ(Popups(dump("13_cleared")), Json::array()) << "clearing the battle closes it";
}
