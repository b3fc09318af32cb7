// The activity panels as a player meets them, run headless by the sandbox binary. The unit panel:
// two units, the hand on, a tap on the first opens its panel; attack and team 3 act on it; a tap
// on the second replaces the panel; closing and tapping again reopens it; a tap on bare ground, an
// undo and a cleared battle each close it. Then every kind of panel: a unit, a gun, a crate, a car
// and a machine, each tapped, its panel showing its name and its buttons and sliders acting on it.
#include <gtest/gtest.h>

#include "platform/base/image.h"
#include "support/dump_json.h"
#include "support/frame_checks.h"
#include "support/run_sandbox.h"
#include "support/into_battle.h"
#include "support/temp_dir.h"

namespace {
// The first script is shared by a run and its checks: the first test writes it to a file, runs the
// sandbox on it once and then reads the dumps and screenshots it left, so the names after dump and
// screenshot must match those the test loads. Small helpers dig through a dump for a component's
// field, the open popups and a panel's name line. The second test does the same with a longer
// script. Both scripts start from kIntoBattle, and every step acts on the state left by the steps
// before it, so moving or removing one changes what later dumps mean.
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

// Freeze, weigh, flip and size the thing of the open panel, through its buttons and sliders.
std::string FrameControls(const std::string& panel, float weight, const std::string& slider, float size) {
    // Builds script lines for a panel that is already open; each ends in a newline because the
    // result is spliced between two raw strings. The weight slider sits under Panel, while the
    // size sliders sit under Size beside it.
    const std::string buttons = "press " + panel + "/Panel/Buttons/";
    // Each button comes before the slider it reveals, since both sliders are hidden when a panel
    // opens. The flip comes before the sizing, so a size of 1.5 has to come out as -1.5 across and
    // shows that sizing keeps the mirroring. Freeze is a toggle, so calling this on a frozen thing
    // lets it go.
    return buttons + "ButtonFreeze\n" + buttons + "ButtonWeight\n" + "slide " + panel + "/Panel/SliderWeight " +
           std::to_string(weight) + "\n" + buttons + "ButtonFlip\n" + buttons + "ButtonResize\n" + "slide " + panel +
           "/Size/" + slider + " " + std::to_string(size) + "\n";
}

// The spawn order fixes the indexes used by the checks: the gun is items[0], the car items[1] and
// the later coil items[2], while the crate is not in that list and is looked up by object name.
// The unit is frozen once by hand, so the freeze inside FrameControls releases it. The gun stands
// at -4 and the unit at -10, so only after its flip does the gun face the unit.
const std::string kEveryPanel = std::string(kIntoBattle) + R"(select Human
frames 2
tap-world -10 6
wait 1.2
spawn-item Glock -4 3
spawn-item WoodenCrate 3 3
spawn-item Car 7 3
wait 2
press ButtonHand
frames 2
tap-world -10 1.6
frames 3
dump unit_open.json
press PopupActivityUnit/Panel/Buttons/ButtonFreeze
frames 2
dump unit_frozen.json
)" + FrameControls("PopupActivityUnit", 2, "SliderX", 1.5f) + R"(frames 10
screenshot unit_size.png
press PopupActivityUnit/Panel/Buttons/ButtonTeam
press PopupActivityUnit/Panel/SetTeam/Team3
press PopupActivityUnit/Panel/Buttons/ButtonAutoAtk
frames 2
dump unit_done.json
press PopupActivityUnit/Panel/Buttons/ButtonAutoAtk
tap-world -4 0.3
frames 3
dump gun_open.json
)" + FrameControls("PopupActivityItem", 3, "SliderX", 2) + R"(frames 2
screenshot gun_size.png
dump gun_done.json
press PopupActivityItem/Panel/Buttons/ButtonFreeze
press PopupActivityItem/Panel/Buttons/Actions/ButtonAutoAtk
wait 0.5
dump gun_aiming.json
press PopupActivityItem/Panel/Buttons/ButtonFire
wait 0.5
dump gun_fired.json
tap-world 3 0.5
frames 3
dump crate_open.json
)" + FrameControls("PopupActivityObject", 3, "SliderY", 1.5f) + R"(frames 2
screenshot crate_size.png
dump crate_done.json
tap-world 7 1.25
frames 3
dump car_open.json
press PopupAvtivityDriving/Panel/Buttons/ButtonActive
frames 2
press PopupAvtivityDriving/Panel/Buttons/ButtonDrive
frames 15
dump car_driving.json
press PopupAvtivityDriving/Panel/Buttons/ButtonDrive
press PopupAvtivityDriving/Panel/Buttons/ButtonResize
slide PopupAvtivityDriving/Size/SliderX 1.5
press PopupAvtivityDriving/Panel/Buttons/ButtonFreeze
frames 2
screenshot car.png
dump car_done.json
spawn-item TeslaCoil 14 3
wait 1.5
tap-world 14 0.6
frames 3
dump machine_open.json
press PopupActivityMachine/Panel/Buttons/ButtonActive
press PopupActivityMachine/Panel/Buttons/ButtonFreeze
press PopupActivityMachine/Panel/Buttons/ButtonWeight
slide PopupActivityMachine/Panel/SliderWeight 6
frames 2
screenshot machine.png
dump machine_done.json
press PopupActivityMachine/Panel/Buttons/ButtonFreeze
frames 2
dump machine_unfrozen.json
call BattleManager.ClearCacheObj
frames 3
dump cleared.json
)";

// A field of the first component of that type on the named object.
Json Field(const Json& object, const std::string& type, const std::string& field) {
    // The components list is copied out, with an empty array in place of a missing one, so an
    // object without components skips the loop. The first match wins, even if a later component
    // has the same type.
    for (const Json& c : object.value("components", Json::array()))
        if (c.value("type", "") == type) return c["fields"][field];
    // Null means that no component of the type was found; PanelName tests for a string before it
    // converts.
    return Json();
}

// The names of the open popups as an array. Comparing it with a braced single name checks both
// that this panel is open and that no other is, and closed panels give an empty array rather than
// null.
Json Popups(const Json& dump) { return dump["interface"]["popups"]; }

// The shown panel's name line.
std::string PanelName(const Json& dump, const std::string& panelName = "PopupActivityUnit") {
    // The search goes to the panel first and then to Name inside it, so an object called Name
    // elsewhere in the scene cannot be picked up.
    Json panel = FindObject(dump["objects"], panelName);
    Json text = Field(FindObject(panel, "Name"), "Text", "text");
    return text.is_string() ? text.get<std::string>() : "";
}
}  // namespace

TEST(ActivityPanel, TheUnitPanelOpensActsReplacesAndCloses) {
    TempDir dir;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the sandbox opens the script.
    std::ofstream(dir.File("panel.txt")) << kScript;
    // A non-zero exit stops the test here, since the dumps and pictures read below come from this
    // run. The seed is fixed so that each run plays out from the same start.
    ASSERT_EQ(RunSandbox("--seed 1 --scene Bootstrap --services consent=none --width 1280 --height 720 --script panel.txt --data-dir data",
                         dir.Path().string(), dir.File("log.txt")),
              0);
    // Reads and parses the file anew on each call, so the result is a separate value that the
    // caller has to keep if it wants references into it.
    auto dump = [&](const std::string& s) { return LoadJson(dir.Path() / (s + ".json")); };
    for (const char* shot : {"01_panel", "04_team"}) {
        Image image;
        ASSERT_TRUE(LoadImageFile(dir.File(std::string(shot) + ".png"), image)) << shot;
        // A picture filled with one or a few flat colours has at most 12 distinct ones and fails,
        // which catches a run that saved a file but drew nothing.
        EXPECT_GT(DistinctColours(image), 12u) << shot << " is blank";
    }

    Json opened = dump("01_panel");
    // An assertion rather than an expectation, because units[0] and units[1] are indexed further
    // down.
    ASSERT_EQ(opened["units"].size(), 2u);
    EXPECT_EQ(Popups(opened), (Json{"PopupActivityUnit"})) << "a hand tap on a unit opens its panel";
    EXPECT_EQ(PanelName(opened), "Human");
    EXPECT_FALSE(FindObject(opened["objects"], "SliderRange")["active"].get<bool>()) << "not fighting: no range";
    EXPECT_FALSE(FindObject(opened["objects"], "SetTeam")["active"].get<bool>());

    // The first unit is the first Human spawned; its activity says whether it fights.
    auto fighting = [&](const Json& d) {
        return Field(FindObject(d["objects"], "Human0"), "ActivityUnit", "ReadyFight").get<bool>();
    };
    // The same button is pressed before each of these two dumps: the first press starts the fight
    // and shows the range slider, the second ends it and hides the slider again.
    Json attack = dump("02_attack");
    EXPECT_TRUE(fighting(attack));
    EXPECT_TRUE(FindObject(attack["objects"], "SliderRange")["active"].get<bool>()) << "the range slider shows";
    EXPECT_FALSE(fighting(dump("03_attack_off")));
    EXPECT_FALSE(FindObject(dump("03_attack_off")["objects"], "SliderRange")["active"].get<bool>());

    Json team = dump("05_team");
    // Units are listed in spawn order, so index 0 is the one placed at -10, whose panel was open
    // when Team3 was pressed.
    EXPECT_EQ(team["units"][0]["team"], 3) << "team 3 chosen for the unit shown";
    EXPECT_EQ(team["units"][1]["team"], 0) << "the other unit keeps its team";
    EXPECT_FALSE(FindObject(team["objects"], "SetTeam")["active"].get<bool>()) << "the chooser closes on a choice";

    // This dump is taken one frame after the tap on the second unit, while the old panel is still
    // there. The next one comes 0.3 s later, so a longer wait in the script before 06_replacing
    // would break the count of two.
    EXPECT_EQ(Popups(dump("06_replacing")).size(), 2u) << "the replaced panel lingers a moment";
    EXPECT_EQ(Popups(dump("07_replaced")), (Json{"PopupActivityUnit"})) << "then only the new one is left";
    EXPECT_EQ(Popups(dump("08_closed")), Json::array());
    EXPECT_EQ(dump("08_closed")["touch"]["selected"], nullptr) << "closing lets go of the selection";
    EXPECT_EQ(Popups(dump("09_reopened")), (Json{"PopupActivityUnit"})) << "a second tap on the same unit reopens it";
    EXPECT_EQ(Popups(dump("10_bare_ground")), Json::array()) << "a tap on bare ground closes it";
    // Undo takes back the latest spawn, the unit at -16, whose panel the script had just opened.
    // The unit at -10 remains and is tapped next, so that the clearing step also has an open panel
    // to close.
    Json undo = dump("11_undo");
    EXPECT_EQ(undo["units"].size(), 1u);
    EXPECT_EQ(Popups(undo), Json::array()) << "undoing its unit closes the panel";
    EXPECT_EQ(Popups(dump("12_before_clear")), (Json{"PopupActivityUnit"}));
    EXPECT_EQ(Popups(dump("13_cleared")), Json::array()) << "clearing the battle closes it";
}

TEST(ActivityPanel, EveryKindOfPanelOpensOnATapAndActsOnItsThing) {
    TempDir dir;
    std::ofstream(dir.File("panels.txt")) << kEveryPanel;
    ASSERT_EQ(RunSandbox("--seed 1 --scene Bootstrap --services consent=none --width 1280 --height 720 --script panels.txt --data-dir data",
                         dir.Path().string(), dir.File("log.txt")),
              0);
    auto dump = [&](const std::string& s) { return LoadJson(dir.Path() / (s + ".json")); };
    for (const char* shot : {"unit_size", "gun_size", "crate_size", "car", "machine"}) {
        Image image;
        ASSERT_TRUE(LoadImageFile(dir.File(std::string(shot) + ".png"), image)) << shot;
        EXPECT_GT(DistinctColours(image), 12u) << shot << " is blank";
    }
    // Each tap opens the tapped thing's panel alone, named after it.
    const struct {
        const char* dump;
        const char* panel;
        const char* name;
    } opened[] = {{"unit_open", "PopupActivityUnit", "Human"},
                  {"gun_open", "PopupActivityItem", "Glock"},
                  {"crate_open", "PopupActivityObject", "WoodenCrate"},
                  {"car_open", "PopupAvtivityDriving", "Car"},
                  {"machine_open", "PopupActivityMachine", "TeslaCoil"}};
    // One row per kind of thing: the dump taken just after its tap, the only popup allowed in it
    // and the text of its name line. Since the script leaves the former panel open, each row after
    // the first also checks that the tap removed it.
    for (const auto& o : opened) {
        Json d = dump(o.dump);
        EXPECT_EQ(Popups(d), (Json{o.panel})) << o.dump;
        EXPECT_EQ(PanelName(d, o.panel), o.name) << o.dump;
    }

    // The untouched unit, kept as the baseline for its mass below.
    Json unit = dump("unit_open")["units"][0];
    EXPECT_FALSE(unit["pinned"].get<bool>());
    EXPECT_TRUE(dump("unit_frozen")["units"][0]["pinned"].get<bool>()) << "freeze holds every part";
    Json unitDone = dump("unit_done")["units"][0];
    EXPECT_FALSE(unitDone["pinned"].get<bool>()) << "the second press lets go";
    // For a unit the slider is a factor on its own mass, so sliding to 2 gives twice the mass in
    // unit_open.
    EXPECT_NEAR(unitDone["mass"].get<float>(), 2 * unit["mass"].get<float>(), 0.01f) << "the whole unit weighs twice";
    EXPECT_EQ(unitDone["scale"], (Json{-1.5, 1.5})) << "flipped, then sized to 1.5";
    EXPECT_EQ(unitDone["team"], 3);
    EXPECT_TRUE(Field(FindObject(dump("unit_done")["objects"], "Human0"), "ActivityUnit", "ReadyFight").get<bool>());

    Json gun = dump("gun_done")["items"][0];
    EXPECT_EQ(gun["code"], "Glock");
    EXPECT_TRUE(gun["frozen"].get<bool>());
    EXPECT_FLOAT_EQ(gun["mass"].get<float>(), 3);
    EXPECT_EQ(gun["scale"], (Json{-2, 2})) << "flipped, then sized to 2";
    // The script presses freeze a second time before it turns aiming on, so the gun is free to
    // turn; the check on frozen below confirms that release.
    EXPECT_TRUE(dump("gun_aiming")["items"][0]["aiming"].get<bool>());
    EXPECT_FALSE(dump("gun_aiming")["items"][0]["frozen"].get<bool>());
    // Taken from the dump made just before the fire button, so that the drop in health can be put
    // down to the shot.
    float hpBefore = dump("gun_aiming")["units"][0]["hp"].get<float>();
    EXPECT_LT(dump("gun_fired")["units"][0]["hp"].get<float>(), hpBefore) << "the flipped gun aims at the unit and hits";

    Json crate = FindObject(dump("crate_done")["objects"], "WoodenCrate0");
    EXPECT_EQ(Field(crate, "RigidBody", "constraints"), "FreezeAll");
    // The slider was moved to 3, and 3 x 2 = 6: for the crate too it multiplies the weight instead
    // of setting it.
    EXPECT_FLOAT_EQ(Field(crate, "RigidBody", "mass").get<float>(), 6) << "three times its weight of 2";
    // Only SliderY was moved here, so the matching width shows that either slider sizes both axes.
    EXPECT_EQ(crate["scale"], (Json{-1.5, 1.5}));

    auto car = [&](const std::string& d) { return dump(d)["items"][1]; };
    EXPECT_EQ(car("car_open")["code"], "Car");
    EXPECT_EQ(car("car_open")["vehicle"]["on"], false);
    EXPECT_EQ(car("car_driving")["vehicle"], (Json{{"on", true}, {"moving", true}, {"seated", nullptr}}))
        << "switched on, then driving";
    // Compares the position before driving with the one after 15 frames; the margin of 0.1 keeps a
    // small settling of the body from passing as a drive.
    EXPECT_GT(car("car_driving")["position"][0].get<float>(), car("car_open")["position"][0].get<float>() + 0.1f)
        << "it drove to the right";
    EXPECT_FALSE(car("car_done")["vehicle"]["moving"].get<bool>()) << "the second press stops it";
    EXPECT_EQ(car("car_done")["scale"], (Json{1.5, 1})) << "the width alone";
    EXPECT_TRUE(car("car_done")["frozen"].get<bool>()) << "the freeze button freezes the vehicle";

    auto machine = [&](const std::string& d) { return dump(d)["items"][2]; };
    EXPECT_TRUE(machine("machine_open")["switchedOn"].get<bool>());
    // The coil is on when first tapped, so the single press of its switch turns it off.
    EXPECT_FALSE(machine("machine_done")["switchedOn"].get<bool>()) << "the switch turned it off";
    EXPECT_TRUE(machine("machine_done")["frozen"].get<bool>());
    EXPECT_FLOAT_EQ(machine("machine_done")["mass"].get<float>(), 6);
    EXPECT_FALSE(machine("machine_unfrozen")["frozen"].get<bool>());
    int freezesLogged = 0;
    // Held in a named value because the loop below walks a reference into it; looping straight
    // over a part of the temporary that dump returns would leave that reference dangling.
    const Json unfrozen = dump("machine_unfrozen");
    // Entries without params or without the PopupMachine key are skipped before they are indexed.
    // Each match adds 1, and the script pressed freeze twice on the coil, once on and once off.
    for (const Json& e : unfrozen["analytics"])
        if (e.contains("params") && e["params"].contains("PopupMachine"))
            freezesLogged += e["params"]["PopupMachine"] == "TeslaCoil/Set_Freeze";
    EXPECT_EQ(freezesLogged, 1) << "freezing is logged, letting go is not";

    EXPECT_EQ(Popups(dump("cleared")), Json::array()) << "clearing the battle closes the panel";
}
