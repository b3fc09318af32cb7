// The game as a new player meets it, run headless by the sandbox binary with a script: every
// stage is shown (its screenshot is not blank and differs from the one before) and the state
// dumps say what the interface shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "platform/base/image.h"
#include "platform/scene/reflect.h"
#include "support/dump_json.h"
#include "support/frame_checks.h"
#include "support/run_sandbox.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
// Found relative to the source assets, so the test does not depend on the directory it is started
// from. The script has to save the file names that the test reads back.
const fs::path kScript = fs::path(SANDBOX_SOURCE_ASSETS) / ".." / "tests" / "ui" / "new_player_flow.txt";

Json Load(const fs::path& p) { return LoadJson(p); }

// The text of the first label in the dumped objects whose text matches `pattern`.
std::string FindLabel(const Json& node, const std::regex& pattern) {
    // Searches depth first, looking at a node before its children. A Text that does not match does
    // not end the search, and an empty result means that nothing matched.
    if (node.is_object()) {
        if (node.value("type", "") == "Text" && node.contains("fields")) {
            std::string t = node["fields"].value("text", "");
            if (std::regex_search(t, pattern)) return t;
        }
        for (auto& [k, v] : node.items())
            if (std::string found = FindLabel(v, pattern); !found.empty()) return found;
    } else if (node.is_array()) {
        for (auto& v : node)
            if (std::string found = FindLabel(v, pattern); !found.empty()) return found;
    }
    return "";
}


// The first authored component of that type in a scene file.
Json FindComponent(const Json& node, const std::string& type) {
    // Tests the node itself before going deeper, and returns a null value when the type is nowhere
    // below. One loop serves objects and arrays because items() walks both.
    if (node.is_object() && node.value("type", "") == type) return node;
    if (node.is_object() || node.is_array())
        for (auto& [k, v] : node.items())
            if (Json found = FindComponent(v, type); !found.is_null()) return found;
    return Json();
}

using List = std::vector<std::string>;
// The order is kept, so comparing with a list checks how the popups are stacked as well as which
// are open.
List Popups(const Json& dump) { return dump["interface"]["popups"].get<List>(); }

// The parameter is the window's width and height.
class NewPlayerFlow : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(NewPlayerFlow, StartToBattlePauseSettingsAndBack) {
    auto [w, h] = GetParam();
    // A new directory for each screen size keeps stored settings of one run out of the next; the
    // first-run checks, such as the daily reward being due, depend on that.
    TempDir dir;
    std::string args = "--seed 3 --scene Bootstrap --services consent=none --width " + std::to_string(w) + " --height " + std::to_string(h) +
                       " --script " + kScript.string() + " --data-dir data";
    // Asserted, because everything below reads files that this run has to produce.
    ASSERT_EQ(RunSandbox(args, dir.Path().string(), dir.File("log.txt")), 0) << args;

    // The order matters: each picture is compared with the one before it in this list.
    const List stages = {"1_loading", "2_age", "3_menu", "4_battle", "5_pause", "6_settings", "7_resumed"};
    Image previous;
    for (const std::string& s : stages) {
        Image shot;
        ASSERT_TRUE(LoadImageFile(dir.File(s + ".png"), shot)) << s;
        EXPECT_EQ(shot.width, w);
        EXPECT_GT(DistinctColours(shot), 12u) << s << " is blank";
        // The first stage has no predecessor, so its comparison is skipped while `previous` is
        // still empty.
        if (!previous.rgba.empty()) EXPECT_GT(Changed(previous, shot), 0.05) << s << " looks like the stage before";
        previous = std::move(shot);
    }

    Json loading = Load(dir.Path() / "1_loading.json");
    EXPECT_TRUE(Popups(loading).empty());
    // Needs three spaces, digits and a percent sign: "LOADING:   42%" matches, the bare word does
    // not.
    std::string label = FindLabel(loading["objects"], std::regex("^LOADING:   [0-9]+%$"));
    EXPECT_FALSE(label.empty()) << "the loading label shows its figure";

    Json age = Load(dir.Path() / "2_age.json");
    EXPECT_EQ(age["scene"], "DemoScene");
    EXPECT_EQ(Popups(age), (List{"PopupAge"}));
    EXPECT_TRUE(FindLabel(age["objects"], std::regex("^LOADING")).empty()) << "the loader is gone";
    // The pools warmed in the loading scene came along: each effect of its list waits idle.
    Json pools = FindObject(age["objects"], "Pools");
    ASSERT_TRUE(pools.is_object()) << "the warmed pools survive into the battle scene";
    // The expected pool sizes come from the authored scene, so editing its list does not require a
    // change here.
    Json lists = FindComponent(Load(fs::path(SANDBOX_SOURCE_ASSETS) / "Scenes" / "SceneLoading.json"), "PoolManager");
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(lists["DataPrefabsVFS"].empty());
    for (const Json& pair : lists["DataPrefabsVFS"]) {
        Json holder = FindObject(pools["children"], pair["key"].get<std::string>());
        ASSERT_TRUE(holder.is_object()) << pair["key"];
        // A holder without a "children" entry counts as 0, so a pool that was never warmed fails
        // the comparison instead of raising an error.
        EXPECT_EQ(holder.value("children", Json::array()).size(), pair["value"].get<size_t>()) << pair["key"];
    }

    Json menu = Load(dir.Path() / "3_menu.json");
    EXPECT_EQ(Popups(menu), (List{"PopupMenu", "PopupDaily"})) << "a first run has its daily reward due";
    // Stored settings are compared as text. The day goes from "-1" before the claim to "0" after
    // it, and a missing key reads as "" and so fails.
    EXPECT_EQ(menu["settings"].value("DayTake", ""), "-1");
    Json claimed = Load(dir.Path() / "3_menu_claimed.json");
    EXPECT_EQ(Popups(claimed), (List{"PopupMenu"})) << "the daily reward closes itself after the claim";
    EXPECT_EQ(claimed["settings"].value("DayTake", ""), "0");
    EXPECT_EQ(claimed["settings"].value("DayPlay", ""), "1");

    Json battle = Load(dir.Path() / "4_battle.json");
    EXPECT_EQ(battle["interface"]["currentScreen"], "Main");
    EXPECT_EQ(Popups(battle), (List{"PopupGift"})) << "the battle opens with the gift";
    EXPECT_EQ(battle["settings"].value("DemoScene", ""), "First");
    EXPECT_TRUE(Popups(Load(dir.Path() / "4_battle_gift.json")).empty()) << "claiming closes the gift";

    // Two dumps from the same pause: equal times with a higher frame number show that frames kept
    // running while game time did not.
    Json pause = Load(dir.Path() / "5_pause.json"), later = Load(dir.Path() / "5_pause_later.json");
    EXPECT_EQ(Popups(pause), (List{"PopupPause"}));
    EXPECT_EQ(pause["interface"]["timeScale"], 0);
    EXPECT_EQ(pause["time"], later["time"]) << "game time stands still while paused";
    EXPECT_GT(later["frame"].get<int>(), pause["frame"].get<int>());

    Json settings = Load(dir.Path() / "6_settings.json");
    EXPECT_EQ(Popups(settings), (List{"PopupPause", "PopupSetting"}));
    EXPECT_EQ(settings["settings"].value("SoundValue", ""), "0") << "the sound switch is on: muted";
    // Only the sound switch was touched, so the other one must not have been stored.
    EXPECT_FALSE(settings["settings"].contains("VibrationValue"));

    Json resumed = Load(dir.Path() / "7_resumed.json");
    EXPECT_TRUE(Popups(resumed).empty());
    EXPECT_EQ(resumed["interface"]["timeScale"], 1);
    EXPECT_GT(resumed["time"].get<double>(), later["time"].get<double>());
    // The choice outlasts the popup in which it was made.
    EXPECT_EQ(resumed["settings"].value("SoundValue", ""), "0");
}

// Covers wide 16:9, 4:3 and upright 9:16 screens.
INSTANTIATE_TEST_SUITE_P(Screens, NewPlayerFlow, ::testing::Values(std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{720, 1280}),
                         [](const auto& info) {
                             // Names the case like "1920x1080"; the test library accepts only
                             // letters, digits and underscores here.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
}  // namespace
