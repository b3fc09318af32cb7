// Explosives as the sandbox binary runs them headless on the generated map, spawned as a player
// spawns them (spawn-item) and read back from the dumps and screenshots: the charges and the sky
// bombs over their units, the carriers that find their own units, the snowstorm over the view, a
// TNT row set off by one grenade, and units frozen in the air that shatter on landing.
#include <cmath>
#include <set>

#include "map_dump.h"
#include "support/dump_json.h"
#include "support/map_script_run.h"

namespace {
// Plays a short script in the sandbox for each test, then judges the run from the JSON dumps and
// pictures it left behind. The script fixes the timing, so a check depends on the waits before its
// dump. Units are read by index in the order the script spawned them, and item#0 in a script is
// the first item spawned. Ground damage is read as a set of destroyed columns and compared with
// the columns around each item's x.
class ExplosivesRun : public MapScriptRun {
protected:
    // Counts the parts whose flag is true, each adding 0 or 1; the flag has to be a boolean in
    // each part, as get<bool> throws on other types.
    static int Parts(const Json& unit, const char* flag) {
        int n = 0;
        for (const Json& p : unit["parts"]) n += p[flag].get<bool>();
        return n;
    }
    static bool Dead(const Json& unit) { return unit["dead"].get<bool>(); }
    static bool Hurt(const Json& unit) { return Dead(unit) || unit["hp"].get<float>() < 100; }
    // Whether a snowstorm hangs on the main camera in a dump's scene tree, its flakes falling.
    static bool SnowOnTheCamera(const Json& dump) {
        const Json camera = FindObject(dump["objects"], "Main Camera");
        // A camera entry with no "children" key yields an empty list, and so the answer false.
        for (const Json& storm : camera.value("children", Json::array()))
            if (storm["name"].get<std::string>().rfind("Snowstorm", 0) == 0 && storm["active"].get<bool>()) {
                // The name is matched by its start, so a suffix as in "Snowstorm(Clone)" does no
                // harm. The first active storm decides the answer, even if its flakes are off.
                const Json flakes = FindObject(storm, "Flakes");
                return !flakes.is_null() && flakes["active"].get<bool>();
            }
        return false;
    }
};

TEST_F(ExplosivesRun, TheChargesAndSkyBombsGoOffOverTheirUnitsAsTheirKindSays) {
    // Each item is spawned at the x of one unit, in the same order, so units[i] belongs to the
    // i-th item. The first picture is taken 1.2 s after the items appear and the last dump at 3.5
    // s, when the fuses and falls are over.
    Run("wait 0.2\nspawn-unit Human -25 1.5\nspawn-unit Human -18 1.5\nspawn-unit Human -12 1.5\n"
        "spawn-unit Human 5.5 1.5\nspawn-unit Human 16 1.5\nspawn-unit Human 23 1.5\nwait 1\ndump before.json\n"
        "spawn-item Grenade -25 3\nspawn-item Dynamite -18 3\nspawn-item StickyCharge -12 3\nspawn-item Bomb 5.5 1\n"
        "spawn-item GasolineBomb 16 1\nspawn-item ZombieBomb 23 1\ncamera -2 3 16\nwait 1.2\nscreenshot lit.png\n"
        "wait 2.3\nscreenshot after.png\ndump after.json\n");
    Json before = Dump("before.json"), after = Dump("after.json");
    // The ground starts whole, so columns missing later were destroyed by the items.
    EXPECT_TRUE(before["map"]["destroyedCells"].empty());
    const Json& units = after["units"];
    ASSERT_EQ(units.size(), 6u);
    for (int i = 0; i < 4; i++) EXPECT_TRUE(Dead(units[i])) << "grenade, dynamite, sticky charge, bomb: unit " << i;
    // The petrol is judged by burning parts and not by death, since a unit on fire may still be
    // alive at the dump.
    EXPECT_GT(Parts(units[4], "burning"), 0) << "the petrol set the ground and the unit on it burning";
    EXPECT_EQ(units[5]["code"], "Zombie") << "the human under the converter rose a zombie";
    // The human was spawned without a team, so the 3 comes from the conversion.
    EXPECT_EQ(units[5]["team"], 3);
    int deepest = 0;
    std::set<int> cols = DestroyedColumns(after["map"], &deepest);
    // The window reaches 2 to each side of the grenade at -25 and ends 5 short of the dynamite at
    // -18, which keeps the neighbouring crater out of it.
    EXPECT_FALSE(AnyIn(cols, ColumnAt(-27), ColumnAt(-23))) << "the grenade hurts units, not the ground";
    EXPECT_TRUE(AnyIn(cols, ColumnAt(-19), ColumnAt(-17))) << "the dynamite's crater";
    EXPECT_TRUE(AnyIn(cols, ColumnAt(-13), ColumnAt(-11))) << "the sticky charge's crater";
    EXPECT_TRUE(AnyIn(cols, ColumnAt(14), ColumnAt(18))) << "the petrol burnt the ground away";
    EXPECT_FALSE(AnyIn(cols, ColumnAt(21), ColumnAt(25))) << "the converter leaves the ground";
    ExpectPicture("lit.png");
    ExpectPicture("after.png");
}

TEST_F(ExplosivesRun, TheCarriersFindTheirOwnUnitsWhileTheSnowFallsOverTheView) {
    // The missile at -21 has units at -27 and -14, so the nearest is 6 to its left and the other 7
    // to its right. It is told to look for a target before it is fired. The storm comes last and
    // is dumped 1.5 s later, while it is still falling.
    Run("wait 0.2\nspawn-unit Human -27 1.5\nspawn-unit Human -14 1.5\nspawn-unit Human 21 1.5\n"
        "wait 1\ncamera -2 3 16\ndump clear.json\n"
        "spawn-item GuidedMissile -21 1.5\nspawn-item DroneBomb -14 5\nspawn-item CrawlingMine 15 1\n"
        "spawn-item AirBurstBomb 24 1\nwait 0.5\ncall item#0 BombTargetActivity.StartLookAt true\n"
        "call item#0 ActivityItem.FireOnce\nspawn-item Snowstorm 0 3\nwait 1.5\nscreenshot snow.png\n"
        "dump snow.json\nwait 2.5\nscreenshot after.png\ndump after.json\n");
    Json after = Dump("after.json");
    const Json& units = after["units"];
    ASSERT_EQ(units.size(), 3u);
    EXPECT_TRUE(Dead(units[0])) << "the missile turned onto its unit";
    EXPECT_TRUE(Dead(units[1])) << "the drone dropped on its unit";
    EXPECT_TRUE(Dead(units[2])) << "the mine crawled to its unit";
    int deepest = 0;
    std::set<int> cols = DestroyedColumns(after["map"], &deepest);
    // Looks 5 to each side of the burst at 24, as its bombs scatter.
    EXPECT_TRUE(AnyIn(cols, ColumnAt(19), ColumnAt(29))) << "the air burst's bombs came down around it";
    EXPECT_TRUE(after["items"].empty()) << "missile, drone and mine are spent";
    // Dumped before the storm was spawned, this shows that the helper can answer false.
    EXPECT_FALSE(SnowOnTheCamera(Dump("clear.json")));
    EXPECT_TRUE(SnowOnTheCamera(Dump("snow.json"))) << "the snow hangs on the camera, over the whole view";
    ExpectPicture("snow.png");
    ExpectPicture("after.png");
}

TEST_F(ExplosivesRun, OneGrenadeSetsOffARowOfTNT) {
    // The grenade lands 1 from the first TNT and the pieces stand 2 apart up to -16, so the far
    // end, 9 away, has to be reached through the row.
    Run("wait 1\nspawn-item TNT -24 0.6\nspawn-item TNT -22 0.6\nspawn-item TNT -20 0.6\nspawn-item TNT -18 0.6\n"
        "spawn-item TNT -16 0.6\nwait 1\ndump before.json\nspawn-item Grenade -25 1\ncamera -20 2 6\nwait 1.9\n"
        "screenshot lit.png\nwait 1.5\nscreenshot after.png\ndump after.json\n");
    Json before = Dump("before.json"), after = Dump("after.json");
    // Five must be registered first; otherwise the zero below could mean that none ever was.
    EXPECT_EQ(before["map"]["tntRegistered"], 5);
    EXPECT_EQ(after["map"]["tntRegistered"], 0) << "every piece went off";
    int deepest = 0;
    std::set<int> cols = DestroyedColumns(after["map"], &deepest);
    // For each piece the column at its x or the one to its left will do. A grenade does not break
    // the ground, so these craters are the TNT's own.
    for (float x : {-24.0f, -22.0f, -20.0f, -18.0f, -16.0f})
        EXPECT_TRUE(AnyIn(cols, ColumnAt(x) - 1, ColumnAt(x))) << "a crater under the TNT at " << x;
    ExpectPicture("lit.png");
    ExpectPicture("after.png");
}

TEST_F(ExplosivesRun, UnitsFrozenInTheAirByFreezeBombsShatterOnLanding) {
    // The bombs fall from the bomber height; the units appear just below them as they pass.
    Run("wait 1\nspawn-item FreezeBomb -20 1\nspawn-item FreezeBomb -14 1\nwait 0.9\nspawn-unit Human -20 7\n"
        "spawn-unit Human -14 7\ncamera -17 4 6\nwait 0.25\nscreenshot frozen.png\ndump frozen.json\nwait 2\n"
        "screenshot landed.png\ndump landed.json\n");
    // The first dump is taken 0.25 s after the units appear, the second a little over 2 s later,
    // once they have landed.
    Json frozen = Dump("frozen.json"), landed = Dump("landed.json");
    ASSERT_EQ(frozen["units"].size(), 2u);
    for (int i = 0; i < 2; i++) {
        const Json& up = frozen["units"][i];
        const Json& down = landed["units"][i];
        // The count must equal the number of parts, so one part left unfrozen fails.
        EXPECT_EQ(Parts(up, "frozen"), int(up["parts"].size())) << "frozen whole, in the air: unit " << i;
        // Spawned at height 7 and still above 4, the unit has not reached the ground.
        EXPECT_GT(up["position"][1].get<float>(), 4) << i;
        // Still alive while frozen, so the death seen in the second dump comes later, with the
        // fall.
        EXPECT_FALSE(Dead(up)) << i;
        // At least three broken parts are asked for, so losing a single limb is not taken for
        // shattering.
        EXPECT_GT(Parts(down, "broken"), 2) << "shattered: unit " << i;
        EXPECT_TRUE(Dead(down)) << i;
    }
    ExpectPicture("frozen.png");
    ExpectPicture("landed.png");
}
}  // namespace
