// A new player's battle, run headless by the sandbox binary: the UNIT tab, five units tapped onto
// the map, TNT placed on them and set off, undo and redo, a unit thrown with the hand, the map
// reset behind its cover and the gift after it. Every stage has its screenshot and dump.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/base/image.h"
#include "support/battle_view.h"
#include "support/dump_json.h"
#include "support/frame_checks.h"
#include "support/into_battle.h"
#include "support/read_file.h"
#include "support/run_sandbox.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
using List = std::vector<std::string>;

std::string Script(const View& v) {
    // The fifth unit lands at x = -10; the hand grabs it there just after redo brings it back.
    return kIntoBattle + fmt::format(R"(screenshot 01_battle.png
select Human
frames 2
screenshot 02_unit_tab.png
dump 02_unit_tab.json
tap-world -22 6
tap-world -19 6
tap-world -16 6
tap-world -13 6
tap-world -10 6
wait 1.5
screenshot 03_units.png
dump 03_units.json
select TNT
tap-world -16 9
wait 1.2
screenshot 04_tnt.png
dump 04_tnt.json
press ButtonTNT
wait 0.6
screenshot 05_blast.png
dump 05_blast.json
press ButtonUndo
frames 2
screenshot 06_undo.png
dump 06_undo.json
press ButtonRedo
frames 1
screenshot 07_redo.png
dump 07_redo.json
press ButtonHand
drag {} {} 0.4
frames 1
dump 08_thrown.json
wait 2.5
screenshot 08_throw.png
dump 08_throw.json
press ButtonResetMap
wait 0.9
screenshot 09_cover.png
dump 09_cover.json
wait 2.6
screenshot 10_reset.png
dump 10_reset.json
press PopupGift/Panel/ButtonClaim
frames 3
press ToggleSky
frames 3
screenshot 11_night.png
dump 11_night.json
)",
                       v.At(-10, 5.8f), v.At(-4, 8));
}

size_t Units(const Json& dump) { return dump["units"].is_array() ? dump["units"].size() : 0; }

class BattleFlow : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BattleFlow, UnitsTntUndoRedoHandAndReset) {
    auto [w, h] = GetParam();
    TempDir dir;
    std::ofstream(dir.File("battle.txt")) << Script(BattleView(w, h));
    std::string args = fmt::format("--seed 1 --scene Bootstrap --services consent=none --width {} --height {} --script battle.txt --data-dir data",
                                   w, h);
    ASSERT_EQ(RunSandbox(args, dir.Path().string(), dir.File("log.txt")), 0) << args;
    auto dump = [&](const std::string& s) { return LoadJson(dir.Path() / (s + ".json")); };

    // Every stage shows; the big steps change the picture.
    const List stages = {"01_battle", "02_unit_tab", "03_units", "04_tnt", "05_blast", "06_undo",
                         "07_redo",   "08_throw",    "09_cover", "10_reset",    "11_night"};
    const std::set<std::string> changes = {"02_unit_tab", "03_units", "05_blast", "08_throw",
                                           "09_cover",    "10_reset", "11_night"};
    Image previous;
    for (const std::string& s : stages) {
        Image shot;
        ASSERT_TRUE(LoadImageFile(dir.File(s + ".png"), shot)) << s;
        EXPECT_EQ(shot.width, w);
        EXPECT_GT(DistinctColours(shot), 12u) << s << " is blank";
        if (changes.count(s)) EXPECT_GT(Changed(previous, shot), 0.004) << s << " looks like the stage before";
        previous = std::move(shot);
    }

    Json tab = dump("02_unit_tab");
    EXPECT_EQ(tab["menu"]["openTab"], "UNIT");
    EXPECT_TRUE(tab["menu"]["unitListShown"].get<bool>());
    EXPECT_EQ(tab["menu"]["selection"]["codeName"], "Human");
    EXPECT_EQ(tab["menu"]["buttons"][0]["codeName"], "Human");
    EXPECT_TRUE(tab["menu"]["buttons"][0]["selected"].get<bool>());

    Json units = dump("03_units");
    ASSERT_EQ(Units(units), 5u);
    for (const Json& u : units["units"]) EXPECT_EQ(u["code"], "Human");
    EXPECT_EQ(units["touch"]["lastSpawn"]["result"], "spawned");

    Json tnt = dump("04_tnt");
    EXPECT_EQ(tnt["menu"]["selection"]["codeName"], "TNT");
    EXPECT_EQ(tnt["touch"]["lastSpawn"], (Json{{"codeName", "TNT"}, {"result", "spawned"}}));
    EXPECT_EQ(tnt["menu"]["buttons"][0]["left"], 4) << "the gift's five, one placed";
    EXPECT_TRUE(FindObject(tnt["objects"], "TNT0").is_object());
    Json blast = dump("05_blast");
    EXPECT_FALSE(FindObject(blast["objects"], "TNT0").is_object()) << "set off: the TNT is gone";

    Json undo = dump("06_undo"), redo = dump("07_redo");
    EXPECT_EQ(Units(undo), Units(blast) - 1) << "undo takes the last unit, the TNT having blown";
    EXPECT_EQ(undo["touch"]["redo"], 1);
    EXPECT_EQ(Units(redo), Units(blast));
    EXPECT_EQ(redo["touch"]["redo"], 0);
    Json back = redo["units"].back();
    EXPECT_NEAR(back["position"][0].get<float>(), -10, 0.5) << "back where it was first placed";

    Json thrown = dump("08_thrown"), landed = dump("08_throw");
    EXPECT_TRUE(thrown["menu"]["hand"].get<bool>());
    EXPECT_GT(thrown["touch"]["lastThrow"][0].get<float>(), 8) << "let go with the finger's speed";
    float landedX = landed["units"].back()["position"][0].get<float>();
    EXPECT_GT(landedX, 0) << "thrown across the map";
    EXPECT_LT(landedX, 30) << "and still on it";
    EXPECT_EQ(Units(landed), Units(redo)) << "nothing was spawned with the hand";

    EXPECT_TRUE(dump("09_cover")["menu"]["resettingMap"].get<bool>());
    Json reset = dump("10_reset");
    EXPECT_FALSE(reset["menu"]["resettingMap"].get<bool>());
    EXPECT_EQ(reset["interface"]["popups"], (Json{"PopupGift"})) << "the gift follows a new map";

    Json night = dump("11_night");
    EXPECT_TRUE(FindObject(night["objects"], "Stars")["active"].get<bool>()) << "the night sky has its stars";
    EXPECT_FALSE(FindObject(night["objects"], "Clouds")["active"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleFlow, ::testing::Values(std::pair{1920, 1080}, std::pair{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
// The battle scene loaded first holds the audio manager itself: clearing the battle keeps it.
TEST(BattleClear, ClearingTheBattleKeepsTheAudioManager) {
    TempDir dir;
    std::ofstream(dir.File("clear.txt")) << "frames 10\ncall BattleManager.ClearCacheObj\nframes 3\ndump cleared.json\n";
    ASSERT_EQ(RunSandbox("--seed 1 --scene DemoScene --script clear.txt --data-dir data", dir.Path().string(),
                         dir.File("log.txt")),
              0);
    Json cleared = LoadJson(dir.Path() / "cleared.json");
    Json audio = FindObject(cleared["objects"], "AudioManager");
    ASSERT_TRUE(audio.is_object());
    EXPECT_TRUE(audio["active"].get<bool>());
    EXPECT_TRUE(FindObject(cleared["objects"], "Managers").is_object());
}
// select says plainly why it cannot pick an item: a timed lock (with the time left) or no such item.
TEST(BattleSelect, ALockedOrUnknownItemFailsTheScriptWithTheReason) {
    struct Case {
        const char* code;
        const char* reason;
    };
    // Without the daily reward the configuration's locked unit stays locked for five minutes.
    for (Case c : {Case{"Knight", "'Knight' is locked (it opens in 04 : 5"}, Case{"Nobody", "no item 'Nobody' in any tab"}}) {
        TempDir dir;
        std::ofstream(dir.File("select.txt"))
            << "wait 3\npress ButtonComfirm\nwait 1.5\npress PopupDaily/Panel/ButtonClose\nwait 0.5\npress ButtonPlay\n"
               "wait 0.5\npress PopupTutorials/Panel/ButtonClose\nwait 0.5\npress PopupGift/Panel/ButtonClaim\nframes 3\nselect Human\nselect " << c.code << "\n";
        EXPECT_EQ(RunSandbox("--seed 1 --scene Bootstrap --services consent=none --script select.txt --data-dir data", dir.Path().string(),
                             dir.File("log.txt")) != 0, true) << c.code;
        std::ifstream log(dir.File("log.txt"));
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(std::string("select.txt:13: select: ") + c.reason), std::string::npos) << text;
    }
}
// select scrolls any button of a long list into view, however far along it stands and whatever ad
// cells stand before it, also in a list the tab has only just filled: the last item of every tab is
// picked straight after another tab's, on a small screen.
TEST(BattleSelect, TheLastItemOfEveryTabIsScrolledIntoViewAndPicked) {
    Json catalog = LoadJson(fs::path(SANDBOX_SOURCE_ASSETS) / "Config" / "MemoryItem.json");
    std::string script = kIntoBattle, last;
    for (auto& [tab, items] : catalog.items())
        script += "select " + (last = items["ConfigItems"].back()["CodeName"].get<std::string>()) + "\n";
    ASSERT_FALSE(last.empty());
    TempDir dir;
    std::ofstream(dir.File("select.txt")) << script << "dump end.json\n";
    ASSERT_EQ(RunSandbox("--seed 1 --scene Bootstrap --services consent=none --width 960 --height 540 "
                         "--script select.txt --data-dir data",
                         dir.Path().string(), dir.File("log.txt")),
              0)
        << ReadAll(dir.File("log.txt"));
    EXPECT_EQ(LoadJson(dir.Path() / "end.json")["menu"]["selection"]["codeName"], last);
}

// Vehicles picked from far along the Military list and tapped onto the map spawn as vehicles.
TEST(BattleSelect, VehiclesPickedFromTheMenuAndTappedSpawnAsVehicles) {
    TempDir dir;
    std::ofstream(dir.File("select.txt")) << std::string(kIntoBattle) +
                                                 "select MissileLauncher\ntap-world -20 4\nwait 1\nselect Minigun\n"
                                                 "select Car\ntap-world -10 4\nwait 1\ndump spawned.json\n";
    ASSERT_EQ(RunSandbox("--seed 1 --services consent=none --script select.txt --data-dir data", dir.Path().string(),
                         dir.File("log.txt")),
              0);
    List spawned;
    Json dump = LoadJson(dir.Path() / "spawned.json");
    for (const Json& item : dump["items"]) {
        spawned.push_back(item["code"]);
        EXPECT_TRUE(item.contains("vehicle")) << item["code"];
    }
    EXPECT_EQ(spawned, (List{"MissileLauncher", "Car"}));
}
// --list prints every tab in menu order with the code names the catalog lets a player spawn.
TEST(CatalogList, ListPrintsEveryTabWithItsCodeNames) {
    TempDir dir;
    ASSERT_EQ(RunSandbox("--list --data-dir data > list.txt", dir.Path().string(), dir.File("log.txt")), 0);
    std::ifstream in(dir.File("list.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 9u);
    const List tabs = {"MONSTER", "EXPLOSIVES", "MILITARY", "NAUTURAL_DISASTER", "DEVIL", "ALIEN_TECH", "UNIT", "MATERIAL", "BUILDING"};
    for (size_t i = 0; i < tabs.size(); i++) EXPECT_EQ(lines[i].rfind(tabs[i] + ":", 0), 0u) << lines[i];
    EXPECT_NE(lines[6].find(" Human "), std::string::npos);
    EXPECT_NE(lines[6].find(" Ninja"), std::string::npos) << "library units are spawnable too";
    EXPECT_EQ(lines[7], "MATERIAL: TNT PetrolBarrel WoodenCrate");
    EXPECT_NE(lines[8].find(" Cottage "), std::string::npos);
}
}  // namespace
