// Guns as the sandbox binary runs them headless on the generated map, read back from the "units"
// and "audio" dumps and screenshots: a pistol and a railgun lying on the map fired at a unit, two
// soldiers of opposing teams shooting each other with their own rifles until one is dead, a
// minigun held on fire for 5 s, an acid sprayer and a laser fired at units.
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
    Json Dump(const std::string& name) const {
        std::ifstream in(dir.File(name));
        std::stringstream text;
        text << in.rdbuf();
        return Json::parse(text.str());
    }
    Json Units(const std::string& name) const { return Dump(name)["units"]; }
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
    Json before = Units("pistol.json")[0], after = Units("rail.json")[0];
    float start = Units("start.json")[0]["hp"], pistol = before["hp"];
    EXPECT_FLOAT_EQ(start - pistol, 12) << "the pistol's damage, at once";
    // Flesh costs the slug none of its budget: it goes on through the unit, and every part it
    // passes takes the full 40 (a part that breaks off kills the unit, which then reads -1).
    int wounded = 0;
    for (size_t i = 0; i < before["parts"].size(); i++) {
        float lost = before["parts"][i]["hp"].get<float>() - after["parts"][i]["hp"].get<float>();
        wounded += lost >= 40 - 1e-3f;
    }
    EXPECT_GE(wounded, 2) << after.dump();
    if (!after["dead"].get<bool>()) {
        EXPECT_FLOAT_EQ(pistol - after["hp"].get<float>(), 40.0f * float(wounded));
    }
    ExpectPicture("shot.png");
    ExpectPicture("rail.png");
}

TEST_F(GunRun, TwoSoldiersOfOpposingTeamsShootEachOtherWithTheirRiflesUntilOneIsDead) {
    Run("wait 0.2\nspawn-unit Soldier -24 1.5 1\nspawn-unit Soldier -16 1.5 2\n"
        "wait 1\ncall #1 ActivityUnit.Flip\ncall BattleManager.StartBattle\n"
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
    int rifleShots = 0;
    Json audio = Dump("end.json")["audio"];
    for (const Json& play : audio["recent"]) rifleShots += play["clip"].get<std::string>() == "RifleShot";
    EXPECT_GE(rifleShots, 10) << "they fought with rifles, not fists";
}

// The fire button held for 5 s (the panel calls HoldShoot every frame it is held): one shot every
// same number of frames from the first to the last, as many as the hold has room for.
TEST_F(GunRun, AMinigunHeldOnFireForFiveSecondsKeepsItsPace) {
    std::string script = "wait 0.2\nspawn-item Minigun -22 0.9\nwait 1\n";
    const int frames = 300;  // 5 s of 1/60 s frames
    for (int i = 0; i < frames; i++) script += "call item#0 ActivityItem.HoldShoot\nframes 1\n";
    Run(script + "dump end.json\n");
    std::vector<int> shots;
    Json audio = Dump("end.json")["audio"];
    for (const Json& play : audio["recent"])
        if (play["clip"].get<std::string>() == "Gunshot") shots.push_back(play["frame"]);
    ASSERT_GE(shots.size(), 20u);
    int gap = shots[1] - shots[0];
    for (size_t i = 2; i < shots.size(); i++) EXPECT_EQ(shots[i] - shots[i - 1], gap) << "shot " << i;
    EXPECT_NEAR(float(shots.size()), float(frames) / float(gap), 1.0f) << "gap " << gap;
}

TEST_F(GunRun, TheAcidSprayerAndTheLaserWoundTheUnitsTheyAreFiredAt) {
    Run("wait 0.2\nspawn-unit Human -16 1.5\nspawn-unit Human -10 1.5\nwait 1\nspawn-item AcidSprayer -19 0.9\n"
        "spawn-item LaserGun -13 2.4\ncamera -15 1.5 5\nwait 0.5\ndump start.json\ncall item#0 ActivityItem.FireOnce\n"
        "wait 0.2\nscreenshot spray.png\nwait 0.4\ndump spray.json\ncall item#1 ActivityItem.FireOnce\nwait 0.02\n"
        "screenshot laser.png\nwait 0.5\ndump laser.json\n");
    Json start = Units("start.json"), spray = Units("spray.json"), laser = Units("laser.json");
    float sprayed = start[0]["hp"].get<float>() - spray[0]["hp"].get<float>();
    // Each drop that splashes a part takes the sprayer's 2 off the unit.
    EXPECT_GT(sprayed, 2);
    EXPECT_FLOAT_EQ(std::fmod(sprayed, 2), 0) << sprayed;
    EXPECT_FLOAT_EQ(spray[1]["hp"].get<float>(), start[1]["hp"].get<float>()) << "out of the spray's reach";
    EXPECT_FLOAT_EQ(spray[1]["hp"].get<float>() - laser[1]["hp"].get<float>(), 18) << "the laser's damage, at once";
    ExpectPicture("spray.png");
    ExpectPicture("laser.png");
}
}  // namespace
