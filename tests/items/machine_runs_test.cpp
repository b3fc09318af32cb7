// Machines as the sandbox binary runs them headless on the generated map: a tesla coil zapping a
// group of units, and a rocket and a spring table spawned beside them.
#include "support/map_script_run.h"

namespace {
class MachineRun : public MapScriptRun {};

TEST_F(MachineRun, ATeslaCoilZapsAGroupOfUnitsOneStrikeAPeriod) {
    Run("wait 0.2\nspawn-unit Human -20 1.5\nspawn-unit Human -19 1.5\nspawn-unit Human -18 1.5\nwait 1\n"
        "dump start.json\nspawn-item TeslaCoil -21.5 1.2\nspawn-item SpringTable -15 1\nspawn-item Rocket -24 4\n"
        "camera -19.5 2 4\nwait 0.95\nscreenshot zap.png\nwait 4\nscreenshot later.png\ndump end.json\n");
    Json start = Dump("start.json")["units"], end = Dump("end.json")["units"];
    ASSERT_EQ(end.size(), 3u);
    float lost = 0;
    int burnt = 0;
    for (size_t i = 0; i < 3; i++) {
        lost += start[i]["hp"].get<float>() - end[i]["hp"].get<float>();
        for (const Json& p : end[i]["parts"]) burnt += p["burning"].get<bool>();
    }
    EXPECT_GE(lost, 6 * 5) << "strikes of 6 at 0.8, 1.6, 2.4, 3.2 and 4.0 s have landed by 4.95 s";
    EXPECT_GT(burnt, 0);
    ExpectPicture("zap.png");
    ExpectPicture("later.png");
}
}  // namespace
