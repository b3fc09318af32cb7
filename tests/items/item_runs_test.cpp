// Fights and items as the sandbox binary runs them headless on the generated map, read back from
// the "units" and "items" dumps and screenshots: two teams of six brawl until one is dead; a cone
// weapon, a black hole and a resize gun act on units; bombs of every kind fall from the sky.
#include <algorithm>
#include <cmath>
#include <set>

#include "map_dump.h"
#include "support/map_script_run.h"

namespace {
class ItemRun : public MapScriptRun {};

int Alive(const Json& units, int team) {
    int n = 0;
    for (const Json& u : units) n += u["team"] == team && !u["dead"].get<bool>();
    return n;
}

TEST_F(ItemRun, TwoTeamsOfSixBrawlUntilOneTeamIsDead) {
    std::string script = "wait 0.2\n";
    const char* left[] = {"Human", "Knight", "Soldier", "Robot", "Ninja", "Alien"};
    const char* right[] = {"Zombie", "Skeleton", "Demon", "Mummy", "Human", "Knight"};
    for (int i = 0; i < 6; i++) script += "spawn-unit " + std::string(left[i]) + " " + std::to_string(-26 + i) + " 1.5 1\n";
    for (int i = 0; i < 6; i++) script += "spawn-unit " + std::string(right[i]) + " " + std::to_string(-17 + i) + " 1.5 2\n";
    // Blades and clubs beside three of each team: the battle's start puts them in hand.
    script += "spawn-item Sword -25.6 1\nspawn-item Club -23.6 1\nspawn-item Katana -21.6 1\n"
              "spawn-item Spear -16.4 1\nspawn-item Club -14.4 1\nspawn-item Sword -12.4 1\n";
    script += "wait 1\ndump before.json\n";
    for (int i = 6; i < 12; i++) script += "call #" + std::to_string(i) + " ActivityUnit.Flip\n";
    script += "call BattleManager.StartBattle\ncamera -19 1.5 5\nwait 4\nscreenshot fight.png\ndump fight.json\nwait 56\n"
              "screenshot end.png\ndump end.json\n";
    Run(script);
    Json before = Dump("before.json")["units"], fight = Dump("fight.json")["units"], end = Dump("end.json")["units"];
    ASSERT_EQ(before.size(), 12u);
    float hpBefore = 0, hpFight = 0;
    for (const Json& u : before) hpBefore += u["hp"].get<float>();
    for (const Json& u : fight) hpFight += std::max(0.0f, u["hp"].get<float>());
    EXPECT_LT(hpFight, hpBefore) << "punches land";
    // Held weapons go where their holders go.
    Json itemsBefore = Dump("before.json")["items"], itemsFight = Dump("fight.json")["items"];
    ASSERT_EQ(itemsFight.size(), 6u);
    int moved = 0;
    for (size_t i = 0; i < 6; i++)
        moved += std::fabs(itemsFight[i]["position"][0].get<float>() - itemsBefore[i]["position"][0].get<float>()) > 0.5f;
    EXPECT_GE(moved, 4) << "carried into the fight";
    int deadDuring = 0;
    for (const Json& u : fight) deadDuring += u["dead"].get<bool>();
    EXPECT_GT(deadDuring, 0) << "units die in the fight";
    // One team is gone (dead ones are removed 4 s after death), the other still stands: a minute is
    // long enough for the last pair of a close fight to settle it.
    EXPECT_TRUE((Alive(end, 1) == 0) != (Alive(end, 2) == 0)) << end.dump();
    ExpectPicture("fight.png");
    ExpectPicture("end.png");
}

TEST_F(ItemRun, TeammatesWalkingTogetherAreNeverPunched) {
    // Six of one team fighting with nobody else about walk on in a line, fists against backs: no
    // hit point is lost.
    std::string script = "wait 0.2\n";
    for (int i = 0; i < 6; i++) script += "spawn-unit Human " + std::to_string(-27 + 0.7 * i) + " 1.5 3\n";
    script += "wait 1\ndump before.json\ncall BattleManager.StartBattle\nwait 6\ndump after.json\n";
    Run(script);
    Json before = Dump("before.json")["units"], after = Dump("after.json")["units"];
    ASSERT_EQ(after.size(), 6u);
    for (size_t i = 0; i < after.size(); i++) {
        EXPECT_EQ(after[i]["hp"], before[i]["hp"]) << i;
        EXPECT_GT(after[i]["position"][0].get<float>() - before[i]["position"][0].get<float>(), 3) << "they walked";
        for (size_t p = 0; p < after[i]["parts"].size(); p++)
            EXPECT_EQ(after[i]["parts"][p]["hp"], before[i]["parts"][p]["hp"]) << i << " " << after[i]["parts"][p]["code"];
    }
}

TEST_F(ItemRun, AConeWeaponABlackHoleAndAResizeGunActOnUnits) {
    Run("wait 0.2\nspawn-unit Human -22 1.5\nspawn-unit Human -16 1.5\nspawn-unit Human -10 1.5\nwait 1\n"
        "spawn-item Flamethrower -24 0.9\nspawn-item ResizeGun -18.2 0.9\nspawn-item BlackHole -10 2.2\n"
        "camera -16 1.5 5\nwait 0.3\ndump start.json\ncall item#0 ActivityItem.FireOnce\n"
        "call item#1 ActivityItem.FireOnce\nwait 1.5\nscreenshot items.png\ndump end.json\n");
    Json start = Dump("start.json"), end = Dump("end.json");
    ASSERT_EQ(start["items"].size(), 2u) << "the flamethrower and the resize gun";
    const Json& fl = start["items"][0];
    EXPECT_EQ(fl["code"], "Flamethrower");
    for (const char* key : {"id", "position", "frozen", "weightless", "aiming", "scale", "mass"}) EXPECT_TRUE(fl.contains(key)) << key;
    EXPECT_LT(end["units"][0]["hp"].get<float>(), 100) << "the cone burns the first unit";
    EXPECT_GT(start["units"][2]["position"][1].get<float>(), 1.5f) << "the black hole lifts the third unit";
    // Grown twice by a quarter about its feet: its main body stands higher, on the ground.
    EXPECT_GT(end["units"][1]["position"][1].get<float>() - start["units"][1]["position"][1].get<float>(), 0.15f);
    EXPECT_LT(end["units"][1]["position"][1].get<float>() - start["units"][1]["position"][1].get<float>(), 0.6f);
    ExpectPicture("items.png");
}
TEST_F(ItemRun, BadItemsAndTargetsStopTheRunWithTheirLine) {
    struct Case {
        const char* line;
        const char* why;
    };
    for (Case c : {Case{"spawn-item Dragon 0 2", "no item named 'Dragon'"}, Case{"spawn-item Sword nan 2", "'nan'"},
                   Case{"spawn-item Sword 0", "wrong number of arguments"},
                   Case{"call item#4 ActivityItem.Flip", "item index 4 is out of range (1 items)"},
                   Case{"call item#x ActivityItem.Flip", "item index 'x' is not a whole number"},
                   Case{"call #0 ActivityItem.Flip", "the chosen object has no ActivityItem"},
                   Case{"call #9 ActivityUnit.Flip", "unit index 9 is out of range (1 units)"},
                   Case{"call item#0", "needs Type.Method"}}) {
        std::string script = "spawn-unit Human -20 1.5\nspawn-item Sword -22 1\n" + std::string(c.line) + "\n";
        EXPECT_NE(RunStatus(script), 0) << c.line;
        EXPECT_NE(Log().find("script.txt:3: "), std::string::npos) << c.line << "\n" << Log();
        EXPECT_NE(Log().find(c.why), std::string::npos) << c.line << "\n" << Log();
    }
}
}  // namespace


TEST_F(ItemRun, BombsDroppedFromTheSkyFreezeBurnAndBlastAsTheirKindSays) {
    // Map columns start at x = -29.5: column c stands at x = c - 29.5.
    Run("wait 0.2\nspawn-unit Human -22 1.5\nspawn-unit Human -12 1.5\nspawn-unit Human -2 1.5\n"
        "spawn-unit Human 8 1.5\nwait 1\ndump before.json\n"
        "spawn-item DrillBomb -27 1\nspawn-item FreezeBomb -22 1\nspawn-item FireBomb -12 1\n"
        "spawn-item ClusterBomb -2 1\nspawn-item Meteorite 8 1\nspawn-item BigBomb 20 1\ncamera -5 3 14\n"
        "wait 1.2\nscreenshot falling.png\nwait 1\ndump landed.json\nwait 1\nscreenshot after.png\n");
    Json before = Dump("before.json"), landed = Dump("landed.json");
    EXPECT_TRUE(before["map"]["destroyedCells"].empty());
    const Json& units = landed["units"];
    ASSERT_EQ(units.size(), 4u);
    int frozen = 0;
    for (const Json& p : units[0]["parts"]) frozen += p["frozen"].get<bool>();
    EXPECT_EQ(frozen, int(units[0]["parts"].size())) << "the freeze bomb froze the whole unit";
    EXPECT_FALSE(units[0]["dead"].get<bool>()) << "and its small blast left it alive";
    for (int i = 1; i < 4; i++) EXPECT_TRUE(units[i]["dead"].get<bool>()) << "fire, bomblets, meteorite: unit " << i;
    int deepest = 0;
    std::set<int> cols = DestroyedColumns(landed["map"], &deepest);
    EXPECT_TRUE(AnyIn(cols, 1, 4)) << "the drill's hole";
    EXPECT_GE(deepest, 5) << "the drill goes deep";
    EXPECT_TRUE(AnyIn(cols, 35, 40)) << "the meteorite's crater";
    EXPECT_TRUE(AnyIn(cols, 46, 53)) << "the big bomb's crater";
    EXPECT_FALSE(AnyIn(cols, 5, 20)) << "the freeze and fire bombs leave the ground";
    ExpectPicture("falling.png");
    ExpectPicture("after.png");
}

// A meteor shower rains its small meteorites around the marked point: several craters across the
// spot, and the units standing there are killed, while a unit far off lives.
TEST_F(ItemRun, AMeteorShowerCratersTheMarkedSpotAndKillsWhoStandsThere) {
    Run("wait 0.2\nspawn-unit Human -3 1.5\nspawn-unit Human 3 1.5\nspawn-unit Human 24 1.5\nwait 1\n"
        "spawn-item MeteorShower 0 1\ncamera 0 3 14\nwait 2.2\nscreenshot shower.png\nwait 2.5\ndump after.json\n");
    const Json after = Dump("after.json");
    int deepest = 0;
    std::set<int> cols = DestroyedColumns(after["map"], &deepest);
    int near = 0;
    for (int c : cols) near += c >= 18 && c <= 40;
    EXPECT_GE(near, 4) << "craters across the spot";
    EXPECT_FALSE(AnyIn(cols, 50, 59)) << "nothing far off";
    const Json& units = after["units"];
    ASSERT_EQ(units.size(), 3u);
    EXPECT_TRUE(units[0]["dead"].get<bool>());
    EXPECT_TRUE(units[1]["dead"].get<bool>());
    EXPECT_FALSE(units[2]["dead"].get<bool>());
    ExpectPicture("shower.png");
}

TEST_F(ItemRun, AnAirStrikeOnACottageBringsItDown) {
    Run("wait 1.2\nspawn-item AirStrike -10 1\ncamera -5 3 14\nwait 1.5\nscreenshot strike.png\nwait 1.5\n"
        "screenshot after.png\ndump after.json\n");
    const Json after = Dump("after.json");
    const Json& houses = after["map"]["houses"];
    ASSERT_FALSE(houses.empty());
    EXPECT_EQ(houses[0]["name"], "HouseCottage0");
    EXPECT_EQ(houses[0]["broken"], houses[0]["pieces"]) << "every piece of the cottage came down";
    EXPECT_EQ(houses[2]["broken"], 0) << "the tower farther on stands";
    ExpectPicture("strike.png");
    ExpectPicture("after.png");
}
