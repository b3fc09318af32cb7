// The touch tools as a player uses them in the sandbox binary, headless, from the battle screen:
// a fire line drawn across the wooden shop of the seeded map, and a wall laid with the block
// builder, then taken back with the undo of placed objects.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/base/image.h"
#include "support/dump_json.h"
#include "support/frame_checks.h"
#include "support/into_battle.h"
#include "support/run_sandbox.h"
#include "support/temp_dir.h"

namespace {
// A test here has Run play a script in its own directory, then reads back the dumps and pictures
// and compares moments before and after a tool's use. Screen and the --width and --height
// arguments share this one size; if they differed, strokes would land beside their targets.
constexpr int kWidth = 640, kHeight = 360;

// A world point as a screen point once `camera x y size` has set the view.
std::string Screen(float x, float y, float camX, float camY, float size) {
    // `size` is half the height of the view in world units, so size 3 gives 360 / 6 = 60 pixels
    // per unit.
    float ppu = float(kHeight) / (2 * size);
    // World y grows upward and screen y downward, hence the minus. With the camera at 19 2.2 and
    // size 3, the point 15.5 1.2 becomes "110 240", ready to stand as two script arguments.
    return fmt::format("{:.0f} {:.0f}", float(kWidth) / 2 + (x - camX) * ppu, float(kHeight) / 2 - (y - camY) * ppu);
}

class ToolRun : public ::testing::Test {
protected:
    void Run(const std::string& script) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the sandbox opens the script.
        std::ofstream(dir.File("script.txt")) << kIntoBattle << script;
        std::string args = fmt::format("--seed 1 --scene Bootstrap --services consent=none --width {} --height {} "
                                       "--script script.txt --data-dir data",
                                       kWidth, kHeight);
        ASSERT_EQ(RunSandbox(args, dir.Path().string(), dir.File("log.txt")), 0) << script;
    }
    Json Dump(const std::string& name) const { return LoadJson(dir.Path() / name); }
    // EXPECT stands here because gtest's ASSERT macros need a function returning void; more than
    // 20 colours rules out a blank frame.
    Image Shot(const std::string& png) const {
        Image img;
        EXPECT_TRUE(LoadImageFile(dir.File(png), img)) << png;
        EXPECT_GT(DistinctColours(img), 20u) << png;
        return img;
    }
    TempDir dir;
};

// The seeded map's houses, by name: {pieces broken, pieces still frozen in place}.
std::map<std::string, std::pair<int, int>> Houses(const Json& dump) {
    std::map<std::string, std::pair<int, int>> h;
    for (const Json& house : dump["map"]["houses"]) h[house["name"]] = {house["broken"], house["frozen"]};
    return h;
}

TEST_F(ToolRun, AFireLineDrawnAcrossTheWoodenShopBurnsItDownAndLeavesTheOtherHousesStanding) {
    const float camX = 19, camY = 2.2f, size = 3;
    // Both before files are taken with the tool chosen but not yet drawn, so what differs later
    // comes from the stroke and its fire.
    Run(fmt::format("select FireLine\npress ButtonHide\nframes 3\ncamera {} {} {}\nframes 2\n"
                    "screenshot before.png\ndump before.json\ndrag {} {} 1\nwait 0.05\nscreenshot burning.png\n"
                    "wait 3\nscreenshot after.png\ndump after.json\n",
                    camX, camY, size, Screen(15.5f, 1.2f, camX, camY, size), Screen(22.5f, 1.2f, camX, camY, size)));
    Json before = Dump("before.json"), after = Dump("after.json");
    const Json shop = FindObject(before, "HouseShop0");
    ASSERT_FALSE(shop.is_null()) << "the seeded map has its wooden shop";
    ASSERT_NEAR(shop["position"][0].get<float>(), 17.5f, 0.01f) << "where the stroke crosses it";
    // Indexing adds {0, 0} for an unknown name, so a vanished shop would pass the frozen check and
    // fail only the broken one.
    auto was = Houses(before), now = Houses(after);
    EXPECT_EQ(was["HouseShop0"].first, 0);
    EXPECT_GE(now["HouseShop0"].first, 4) << "the pieces along the stroke burnt through";
    EXPECT_EQ(now["HouseShop0"].second, 0) << "the shop came down";
    for (const auto& [name, state] : was)
        if (name != "HouseShop0") EXPECT_EQ(now[name], state) << name << " was far from the stroke";
    Image a = Shot("before.png"), b = Shot("burning.png"), c = Shot("after.png");
    EXPECT_GT(Changed(a, b), 0.01) << "flames show on the struck pieces";
    EXPECT_GT(Changed(b, c), 0.05) << "the shop has fallen";
}

// A block counts when its name starts with BuiltBlock and it is active, so one that undo merely
// switches off drops out too.
int BuiltBlocks(const Json& dump) {
    int n = 0;
    for (const Json& o : dump["objects"])
        n += o["name"].get<std::string>().rfind("BuiltBlock", 0) == 0 && o["active"].get<bool>();
    return n;
}

TEST_F(ToolRun, AWallLaidWithTheBlockBuilderIsTakenBackBlockByBlockWithTheUndoOfPlacedObjects) {
    const float camX = 9, camY = 2.5f, size = 3.5f;
    std::string undo;
    for (int i = 0; i < 6; i++) undo += "press ButtonUndoBlock\nframes 1\n";
    // Three points make the L: along y 0.5 from x 5 to 10, then up to 3.5. The undo presses come
    // after built.json, each with a frame to itself.
    Run(fmt::format("select BlockBuilder\npress ButtonHide\nframes 3\ncamera {} {} {}\nframes 2\n"
                    "stroke 1.5 {} {} {}\nwait 1\nscreenshot built.png\ndump built.json\n"
                    "press ButtonHide\nframes 2\n{}press ButtonHide\nframes 3\nscreenshot undone.png\ndump undone.json\n",
                    camX, camY, size, Screen(5, 0.5f, camX, camY, size), Screen(10, 0.5f, camX, camY, size),
                    Screen(10, 3.5f, camX, camY, size), undo));
    // Along x from 5 to 10 two blocks high, up x = 10 to 3.5 two blocks wide, on the half-unit grid.
    int built = BuiltBlocks(Dump("built.json"));
    // Half-unit steps from 5 to 10 give 11 columns, two high, and 3 units of climb give 6 rows,
    // two wide: at least 34 blocks.
    EXPECT_GE(built, 2 * 11 + 2 * 6) << "an unbroken L of blocks";
    EXPECT_EQ(BuiltBlocks(Dump("undone.json")), built - 6) << "each undo takes the last block laid";
    Image a = Shot("built.png"), b = Shot("undone.png");
    EXPECT_GT(Changed(a, b), 0.01) << "the top of the wall is gone";
}
}  // namespace

namespace {
// The active things at the scene's root that the lucky box can drop, by name.
std::map<std::string, Json> Drops(const Json& dump) {
    Json box = LoadJson(std::filesystem::path(SANDBOX_SOURCE_ASSETS) / "Prefabs/Items/Tools/LuckyBox.json");
    Json items;
    for (const Json& c : box["components"])
        if (c["type"] == "SpawnRandomItem") items = c["Items"];
    std::map<std::string, Json> found;
    for (const Json& o : dump["objects"]) {
        const std::string name = o["name"];
        for (const Json& code : items)
            if (o["active"].get<bool>() && name.rfind(code.get<std::string>(), 0) == 0) found[name] = o;
    }
    return found;
}

TEST_F(ToolRun, ChoosingTheLuckyBoxDropsNothingAndEachPressDropsOneItemWhereItLands) {
    Run("dump start.json\nselect LuckyBox\nframes 3\ndump chosen.json\ntap-world 8 3\nwait 0.6\ndump one.json\n"
        "tap-world 12 3\nwait 0.6\ndump two.json\n");
    auto start = Drops(Dump("start.json")), chosen = Drops(Dump("chosen.json"));
    auto one = Drops(Dump("one.json")), two = Drops(Dump("two.json"));
    // The map may already hold things with these names, so counts are compared with the start, not
    // with zero.
    EXPECT_EQ(chosen.size(), start.size()) << "choosing the box dropped nothing";
    ASSERT_EQ(one.size(), chosen.size() + 1) << "a press drops one item";
    ASSERT_EQ(two.size(), chosen.size() + 2);
    // Finds the x of the first name new in `after`; -100 lies far from both taps, so no new item
    // fails the checks.
    auto added = [](const std::map<std::string, Json>& after, const std::map<std::string, Json>& before) {
        for (const auto& [name, o] : after)
            if (!before.count(name)) return o["position"][0].get<float>();
        return -100.0f;
    };
    EXPECT_NEAR(added(one, chosen), 8, 0.6f);
    EXPECT_NEAR(added(two, one), 12, 0.6f);
}
}  // namespace
