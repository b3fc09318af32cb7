// Vehicles as the sandbox binary runs them headless on the generated map: a seated unit driving a
// car across the map and over a crater, a tank shelling a unit while its crew is spared, and the
// UFO hunting a unit down and beaming it up.
#include <fmt/format.h>

#include <cmath>

#include "support/map_script_run.h"

namespace {
// Runs a script on the generated map, then judges the vehicles from the dumps it leaves. Run, Dump
// and ExpectPicture come from MapScriptRun; Item picks a vehicle out of a dump, X and Apart
// measure places. Each test dumps the parked state before the vehicle is set going and again
// afterwards.
class VehicleRun : public MapScriptRun {
protected:
    // The first entry with the code wins. With none, the failure is recorded and an empty object
    // goes back, since a function with a result cannot use ASSERT.
    static Json Item(const Json& dump, const std::string& code) {
        for (const Json& i : dump["items"])
            if (i["code"] == code) return i;
        ADD_FAILURE() << "no " << code << " in the dump";
        return Json::object();
    }
    static float X(const Json& thing) { return thing["position"][0].get<float>(); }
    static float Apart(const Json& a, const Json& b) {
        float dx = X(a) - X(b), dy = a["position"][1].get<float>() - b["position"][1].get<float>();
        return std::sqrt(dx * dx + dy * dy);
    }
};

TEST_F(VehicleRun, ASeatedUnitDrivesACarAcrossTheMapAndOverACrater) {
    // The crater: two cells of the ground's top row blown away, eight units ahead of the car.
    Run("spawn-item Car -27 2\nwait 1\nspawn-unit Human -27 2.6\n"
        "damage-cell -19.5 -0.5 100000\ndamage-cell -18.5 -0.5 100000\nwait 3\ndump parked.json\n"
        "call item#0 DrivingController.MoveHorizontal 3\nwait 1.6\ncamera -19 0 5\nframes 1\n"
        "screenshot crater.png\ndump crater.json\nwait 1.9\ncamera -13 0 5\nframes 1\nscreenshot across.png\n"
        "dump across.json\n");
    Json parked = Dump("parked.json"), crossing = Dump("crater.json"), across = Dump("across.json");
    for (const Json* d : {&parked, &crossing, &across}) {
        ASSERT_EQ((*d)["units"].size(), 1u);
        const Json& driver = (*d)["units"][0];
        EXPECT_FALSE(driver["dead"].get<bool>());
        EXPECT_LT(Apart(driver, Item(*d, "Car")), 0.8f) << "the driver stays in the car";
        EXPECT_EQ(Item(*d, "Car")["vehicle"]["seated"], driver["id"]);
    }
    EXPECT_FALSE(Item(parked, "Car")["vehicle"]["moving"].get<bool>());
    // One MoveHorizontal call sets the car going and nothing stops it, so it must still be moving
    // in the last dump, about 3.5 s later.
    EXPECT_TRUE(Item(across, "Car")["vehicle"]["moving"].get<bool>());
    // The car was spawned at -27 and must not have rolled away before the drive.
    EXPECT_LT(X(Item(parked, "Car")), -25);
    EXPECT_GT(X(Item(across, "Car")), -15) << "past the crater at x -20 to -18";
    EXPECT_GT(Item(across, "Car")["position"][1].get<float>(), 0.5f) << "back up on the ground, not in the hole";
    ExpectPicture("crater.png");
    ExpectPicture("across.png");
}

TEST_F(VehicleRun, ATankSwitchedOnShellsTheNearestUnitButNotItsCrew) {
    // The human drops onto the tank as its crew, the soldier stands 10 units to the right as the
    // only fair target.
    Run("spawn-item Tank -26 2\nwait 1\nspawn-unit Human -26 2.8\nspawn-unit Soldier -16 1\nwait 2\n"
        "dump before.json\ncall item#0 DrivingController.Setactive true\nwait 0.8\ncamera -21 1 5\nframes 1\n"
        "screenshot aim.png\nwait 4\nscreenshot shelled.png\ndump after.json\n");
    // Units are told apart by index, the human first and the soldier second, as the script spawned
    // them; both must still be listed afterwards.
    Json before = Dump("before.json")["units"], after = Dump("after.json")["units"];
    ASSERT_EQ(after.size(), 2u);
    EXPECT_FALSE(Item(Dump("before.json"), "Tank")["vehicle"]["on"].get<bool>());
    EXPECT_TRUE(Item(Dump("after.json"), "Tank")["vehicle"]["on"].get<bool>());
    EXPECT_EQ(after[0]["hp"], before[0]["hp"]) << "the crew is never a target";
    EXPECT_LT(after[1]["hp"].get<float>(), before[1]["hp"].get<float>() - 40) << "a shell landed on the soldier";
    ExpectPicture("aim.png");
    ExpectPicture("shelled.png");
}
TEST_F(VehicleRun, TheUFOSwitchedOnReachesAUnitBeamsItUpAndLetsItDown) {
    std::string script =
        "spawn-item UFO -22 2\nwait 1\nspawn-unit Human -12 1\nwait 1\ndump parked.json\n"
        "call item#0 DrivingController.Setactive true\ncamera -14 3 6\n";
    // A look every half second while it closes in, beams and lets go.
    const int looks = 14;
    // Look i falls about (i + 1) / 2 seconds after the switch: look 7 at 4 s, the picture at 5.5
    // s, the last look at 7 s.
    for (int i = 0; i < looks; i++) {
        script += fmt::format("wait 0.5\ndump look{}.json\n", i);
        if (i == 10) script += "screenshot lifted.png\n";
    }
    script += "screenshot down.png\n";
    Run(script);
    Json parked = Dump("parked.json");
    ASSERT_EQ(parked["units"].size(), 1u);
    const float standing = parked["units"][0]["position"][1].get<float>();
    EXPECT_FALSE(Item(parked, "UFO")["vehicle"]["on"].get<bool>());
    // Starting from the standing height with index -1, only a real rise is recorded, and a tie
    // keeps the earlier look.
    float highest = standing;
    int highestAt = -1;
    for (int i = 0; i < looks; i++) {
        Json d = Dump(fmt::format("look{}.json", i));
        ASSERT_EQ(d["units"].size(), 1u);
        const Json& u = d["units"][0];
        EXPECT_FALSE(u["dead"].get<bool>());
        float y = u["position"][1].get<float>();
        if (y > highest) highest = y, highestAt = i;
        // The first 3.5 s are left for the approach; from look 7 on the saucer must hang over the
        // unit.
        if (i >= 7) {
            const Json& ufo = Item(d, "UFO");
            EXPECT_TRUE(ufo["vehicle"]["on"].get<bool>());
            EXPECT_LT(std::fabs(X(ufo) - X(u)), 2) << "hovering over its catch, look " << i;
            EXPECT_GT(ufo["position"][1].get<float>(), standing + 2.5f) << "above it, look " << i;
        }
    }
    EXPECT_GT(highest, standing + 1) << "beamed up";
    Json last = Dump(fmt::format("look{}.json", looks - 1));
    EXPECT_LT(last["units"][0]["position"][1].get<float>(), standing + 0.3f) << "let go and shoved back down";
    // A peak in the last look would mean the unit was still rising.
    EXPECT_LT(highestAt, looks - 1);
    ExpectPicture("lifted.png");
    ExpectPicture("down.png");
}
}  // namespace
