// Guns as the sandbox binary runs them headless on the generated map, read back from the "units"
// dump and screenshots: a pistol and a railgun lying on the map fired at a unit, and two soldiers
// of opposing teams with rifles shooting each other until one is dead.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/base/image.h"
#include "platform/scene/reflect.h"
#include "support/frame_checks.h"
#include "support/run_sandbox.h"
#include "support/temp_dir.h"

namespace {
class GunRun : public ::testing::Test {
protected:
    void Run(const std::string& script) {
        std::ofstream(dir.File("script.txt")) << script;
        std::string args = "--scene MapTest --seed 1 --width 640 --height 360 --script " + dir.File("script.txt") + " --data-dir " + dir.File("data");
        ASSERT_EQ(RunSandbox(args, dir.File(""), dir.File("log.txt")), 0) << args;
    }
    Json Units(const std::string& name) const {
        std::ifstream in(dir.File(name));
        std::stringstream text;
        text << in.rdbuf();
        return Json::parse(text.str())["units"];
    }
    void ExpectPicture(const std::string& png) const {
        Image img;
        ASSERT_TRUE(LoadImageFile(dir.File(png), img)) << png;
        EXPECT_GT(DistinctColours(img), 20u) << png;
    }
    TempDir dir;
};

TEST_F(GunRun, GunsLyingOnTheMapWoundTheUnitTheyAreFiredAt) {
    Run("wait 0.2\nspawn-unit Human -16 1.5\nwait 1\nspawn-item Glock -22 0.9\nspawn-item Railgun -22 2.4\n"
        "camera -19 1.5 5\nwait 0.5\ndump start.json\ncall item#0 ActivityItem.FireOnce\nwait 0.05\nscreenshot shot.png\n"
        "dump pistol.json\nwait 0.3\ncall item#1 ActivityItem.FireOnce\nwait 0.12\nscreenshot rail.png\nwait 1\ndump rail.json\n");
    float start = Units("start.json")[0]["hp"], pistol = Units("pistol.json")[0]["hp"], end = Units("rail.json")[0]["hp"];
    EXPECT_FLOAT_EQ(start - pistol, 12) << "the pistol's damage, at once";
    // The slug costs the unit at least its 40; it goes on through the parts behind the first, each
    // taking its hit, and its push may fell the unit.
    EXPECT_GE(pistol - end, 40) << "the railgun's slug arrives";
    ExpectPicture("shot.png");
    ExpectPicture("rail.png");
}

TEST_F(GunRun, TwoArmedSoldiersOfOpposingTeamsShootUntilOneIsDead) {
    Run("wait 0.2\nspawn-unit Soldier -24 1.5 1\nspawn-unit Soldier -16 1.5 2\nspawn-item M4A1 -24.3 1\n"
        "spawn-item AK47 -15.7 1\nwait 1\ncall #1 ActivityUnit.Flip\ncall BattleManager.StartBattle\n"
        "call #0 ActivityUnit.SetRangeAtk 12\ncall #1 ActivityUnit.SetRangeAtk 12\ncamera -20 1.5 5\nwait 0.6\n"
        "screenshot fight.png\ndump fight.json\nwait 6\ndump end.json\n");
    Json fight = Units("fight.json"), end = Units("end.json");
    ASSERT_EQ(fight.size(), 2u);
    // Six units apart, far beyond a punch: only bullets take these hit points.
    for (const Json& u : fight) EXPECT_LT(u["hp"].get<float>(), 120) << u.dump();
    float gap = std::fabs(fight[0]["position"][0].get<float>() - fight[1]["position"][0].get<float>());
    EXPECT_GT(gap, 4);
    int alive = 0;
    for (const Json& u : end) alive += !u["dead"].get<bool>();
    EXPECT_EQ(alive, 1) << end.dump();
    ExpectPicture("fight.png");
}
}  // namespace
