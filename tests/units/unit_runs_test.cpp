// Units as the sandbox binary runs them headless on the generated map, read back from the "units"
// state dump and screenshots: twelve units standing, a TNT blast among three, a unit on fire and
// a frozen unit dropped from a height.
#include <cmath>

#include "support/map_script_run.h"

namespace {
// Each test writes a script, runs the program with it and then reads the JSON it dumped. Named and
// PartOf return references into the JSON passed to them, so that object must stay alive while the
// result is used.
class UnitRun : public MapScriptRun {
protected:
    Json Units(const std::string& dump) const { return Dump(dump).at("units"); }
    static const Json& Named(const Json& units, const std::string& code) {
        for (const Json& u : units)
            if (u["code"] == code) return u;
        // A static null value lets the function return a valid reference after it has recorded the
        // failure.
        static const Json none;
        ADD_FAILURE() << "no unit " << code;
        return none;
    }
    static const Json& PartOf(const Json& unit, const std::string& code) {
        for (const Json& p : unit["parts"])
            if (p["code"] == code) return p;
        static const Json none;
        ADD_FAILURE() << "no part " << code;
        return none;
    }
};

TEST_F(UnitRun, ADamagedPartShowsInTheDumpAndBadArgumentsStopTheRunWithTheLine) {
    Run("wait 0.2\nspawn-unit Knight -20 1.5 4\nwait 0.5\ndamage-part 0 UpperArmL 30\ndamage-part 0 Head 10\ndump hit.json\n");
    // Taking the first element by value copies it out of the temporary array, so it stays usable
    // after this line.
    const Json knight = Units("hit.json")[0];
    EXPECT_EQ(knight["team"], 4);
    EXPECT_EQ(knight["code"], "Knight");
    // A GUID in text form has 36 characters, so anything longer shows that something follows it.
    EXPECT_GT(knight["id"].get<std::string>().size(), 36u) << "a GUID and the time";
    EXPECT_STREQ(PartOf(knight, "UpperArmL")["band"].get<std::string>().c_str(), "medium");
    EXPECT_FLOAT_EQ(PartOf(knight, "Head")["hp"].get<float>(), 80);
    EXPECT_FLOAT_EQ(knight["hp"].get<float>(), 140) << "direct hits cost the unit too";
    struct Case {
        const char* line;
        const char* why;
    };
    // The rows cover unknown names, numbers of the wrong kind or not finite, and indexes outside
    // the list on both ends.
    for (Case c : {Case{"spawn-unit Dragon 0 2", "no unit named 'Dragon'"},
                   Case{"spawn-unit Human 0 2 1.5", "team '1.5' is not a whole number"},
                   Case{"spawn-unit Human nan 2", "'nan'"},
                   Case{"damage-part 3 Head 5", "unit index 3 is out of range (1 units)"},
                   Case{"damage-part 0 Tail 5", "unit 0 has no part 'Tail'"},
                   Case{"damage-part 0 Head inf", "'inf'"},
                   Case{"freeze-unit -1", "unit index -1 is out of range"}}) {
        std::string script = "spawn-unit Human -20 1.5\n" + std::string(c.line) + "\n";
        EXPECT_NE(RunStatus(script), 0) << c.line;
        EXPECT_NE(Log().find("script.txt:2: "), std::string::npos) << c.line;
        EXPECT_NE(Log().find(c.why), std::string::npos) << c.line << "\n" << Log();
    }
}

TEST_F(UnitRun, TwelveDifferentUnitsStandForTenSeconds) {
    const char* codes[] = {"Human", "Soldier", "Zombie", "Knight", "Skeleton", "Ninja",
                           "Robot", "Alien",   "Demon",  "Mummy",  "Wolf"};
    std::string script = "wait 0.2\n";
    // Units stand 1.6 apart from x = -29 to -13. The Cyclops follows at -11.2, with a wider gap
    // and a higher start.
    for (int i = 0; i < 11; i++) script += "spawn-unit " + std::string(codes[i]) + " " + std::to_string(-29 + 1.6 * i) + " 1.5\n";
    // The first dump waits one second so that the drop onto the ground is not counted as drift.
    script += "spawn-unit Cyclops -11.2 2.5\ncamera -19.6 1.8 5.4\nwait 1\ndump start.json\nwait 10\n"
              "screenshot stand.png\ndump stand.json\n";
    Run(script);
    Json start = Units("start.json"), end = Units("stand.json");
    ASSERT_EQ(end.size(), 12u);
    // The two dumps are compared by index. That works because units are listed in spawn order and
    // the size check above shows that none has gone.
    for (size_t i = 0; i < end.size(); i++) {
        const Json& u = end[i];
        EXPECT_FALSE(u["dead"].get<bool>()) << u["code"];
        // The torso stays within its balance range and the unit where it stood.
        EXPECT_LT(std::fabs(PartOf(u, "Body")["angle"].get<float>()), 10) << u["code"];
        EXPECT_LT(std::fabs(u["position"][0].get<float>() - start[i]["position"][0].get<float>()), 0.3f) << u["code"];
        EXPECT_LT(std::fabs(u["position"][1].get<float>() - start[i]["position"][1].get<float>()), 0.3f) << u["code"];
        // No part may have broken, since a joint could give way without the unit having moved far.
        for (const Json& p : u["parts"]) EXPECT_FALSE(p["broken"].get<bool>()) << u["code"] << "/" << p["code"];
    }
    EXPECT_EQ(end[0]["code"], "Human") << "in spawn order";
    EXPECT_EQ(end[11]["code"], "Cyclops");
    EXPECT_EQ(end[1]["team"], 1) << "the soldier's team default";
    ExpectPicture("stand.png");
}

TEST_F(UnitRun, ATNTBlastHurtsThreeUnitsByDistanceAndTheNearestDiesAndGoes) {
    // The TNT lies at x = -22.1, so the units stand about 1.1, 2.6 and 3.4 away from it. The last
    // dump comes 4.8 s after the blast, later than the 4 s after which a dead unit is removed.
    Run("wait 0.2\nspawn-unit Human -21 1.5\nspawn-unit Robot -19.5 1.5\nspawn-unit Cyclops -18.7 2.5\nwait 2\n"
        "spawn TNT -22.1 1\nwait 0.5\ncamera -20 1.5 3.5\ndump before.json\ncall BattleManager.ActiveTNT\nwait 0.3\n"
        "screenshot blast.png\ndump blast.json\nwait 4.5\nscreenshot after.png\ndump after.json\n");
    Json before = Units("before.json"), blast = Units("blast.json"), after = Units("after.json");
    ASSERT_EQ(before.size(), 3u);
    // Adds up the hit points lost by all parts between the two dumps, pairing the parts by code
    // and not by position in the list.
    auto lost = [&](const std::string& unit) {
        float total = 0;
        const Json &a = Named(before, unit), &b = Named(blast, unit);
        for (const Json& p : a["parts"]) total += p["hp"].get<float>() - PartOf(b, p["code"])["hp"].get<float>();
        return total;
    };
    const Json& human = Named(blast, "Human");
    EXPECT_TRUE(human["dead"].get<bool>());
    // Each broken part adds 1 to the count.
    int broken = 0;
    for (const Json& p : human["parts"]) broken += p["broken"].get<bool>();
    EXPECT_GE(broken, 4) << "limbs torn off the nearest";
    const Json& robot = Named(blast, "Robot");
    EXPECT_FALSE(robot["dead"].get<bool>());
    // Farther away, less: the robot loses less than the human, the giant at the edge least.
    EXPECT_GT(lost("Human"), lost("Robot"));
    EXPECT_GT(lost("Robot"), lost("Cyclops"));
    // The farthest unit must still lose something, otherwise the comparison above would also hold
    // for a blast that never reached it.
    EXPECT_GT(lost("Cyclops"), 0);
    EXPECT_LT(PartOf(robot, "LowerArmL")["hp"].get<float>(), PartOf(Named(before, "Robot"), "LowerArmL")["hp"].get<float>());
    // The blast hurts the parts only: the robot's own hit points are untouched.
    EXPECT_FLOAT_EQ(robot["hp"].get<float>(), 200);
    // The size is asserted before the index is used. With the Human removed, the Robot moves up to
    // index 0.
    ASSERT_EQ(after.size(), 2u) << "the dead unit is gone 4 s later";
    EXPECT_EQ(after[0]["code"], "Robot");
    ExpectPicture("blast.png");
    ExpectPicture("after.png");
}

TEST_F(UnitRun, AUnitSetOnFireBurnsPartAfterPart) {
    // The early dump is taken 0.3 s after the fire starts and the late one 2.9 s after, with the
    // screenshot in between.
    Run("wait 0.2\nspawn-unit Human -20 1.5\nwait 1\ncamera -20 1.5 2.5\nburn-part 0 LowerLegL\nwait 0.3\n"
        "dump early.json\nwait 0.6\nscreenshot fire.png\nwait 2\ndump late.json\n");
    auto burning = [&](const Json& unit) {
        int n = 0;
        for (const Json& p : unit["parts"]) n += p["burning"].get<bool>();
        return n;
    };
    const Json early = Units("early.json")[0], late = Units("late.json")[0];
    EXPECT_TRUE(PartOf(early, "LowerLegL")["burning"].get<bool>());
    EXPECT_FALSE(PartOf(early, "Head")["burning"].get<bool>()) << "the fire climbs, it does not start everywhere";
    EXPECT_LT(burning(early), burning(late));
    // By then the fire has reached all 11 parts, starting from one lower leg.
    EXPECT_EQ(burning(late), 11);
    // The part lit first is compared with itself, so the loss comes from continued burning and not
    // from the moment it was lit.
    EXPECT_LT(PartOf(late, "LowerLegL")["hp"].get<float>(), PartOf(early, "LowerLegL")["hp"].get<float>()) << "burning hurts";
    ExpectPicture("fire.png");
}

TEST_F(UnitRun, AFrozenUnitDroppedFromAHeightIsHurtOnLanding) {
    // Freezing and the first dump follow the spawn with no wait, so frozen.json shows the unit
    // still close to y = 12, before any landing damage.
    Run("wait 0.2\nspawn-unit Knight -24 12\nfreeze-unit 0\ncamera -24 3 3\ndump frozen.json\nwait 3\n"
        "screenshot landed.png\ndump landed.json\n");
    const Json frozen = Units("frozen.json")[0], landed = Units("landed.json")[0];
    for (const Json& p : frozen["parts"]) EXPECT_TRUE(p["frozen"].get<bool>()) << p["code"];
    EXPECT_GT(frozen["position"][1].get<float>(), 10);
    // This confirms that the unit really came down within the 3 s, so the loss below can be put
    // down to the landing.
    EXPECT_LT(landed["position"][1].get<float>(), 2);
    float lost = 0;
    for (const Json& p : frozen["parts"]) lost += p["hp"].get<float>() - PartOf(landed, p["code"])["hp"].get<float>();
    EXPECT_GT(lost, 20) << "the landing hurt";
    // Unlike the TNT blast, which leaves the unit's own hit points alone, the landing also lowers
    // the total.
    EXPECT_LT(landed["hp"].get<float>(), frozen["hp"].get<float>());
    ExpectPicture("landed.png");
}
}  // namespace
