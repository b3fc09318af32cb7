// Ropes as the sandbox binary runs them headless on the generated map: a rope bridge across a
// blast crater carrying units, a rocket towing the unit it is tied to, and the hook launcher
// answering presses on the field.
#include "support/map_script_run.h"

namespace {
class RopeRun : public MapScriptRun {
protected:
    // The scene roots whose name starts with `prefix` and that carry a component of this type.
    static std::vector<Json> Roots(const Json& dump, const std::string& prefix, const std::string& type) {
        std::vector<Json> found;
        for (const Json& o : dump["objects"]) {
            if (o["name"].get<std::string>().rfind(prefix, 0) != 0 || !o.contains("components")) continue;
            for (const Json& c : o["components"])
                if (c["type"] == type) found.push_back(o);
        }
        return found;
    }
    static size_t Children(const Json& o, const std::string& name) {
        size_t n = 0;
        if (o.contains("children"))
            for (const Json& c : o["children"]) n += c["name"] == name;
        return n;
    }
};

TEST_F(RopeRun, ARopeBridgeAcrossACraterCarriesUnits) {
    Run("wait 0.2\nspawn-item BigBomb -1.5 3\nspawn-item BigBomb 1.5 3\nwait 2.5\nspawn-item BigBomb 0 3\nwait 2.5\n"
        "dump crater.json\nspawn-item RopeBridge -10.4 0.1 2.4 0.1\nwait 0.5\n"
        "spawn-unit Human -6 2.5\nspawn-unit Human -4 2.5\nspawn-unit Human -2 2.5\ncamera -4 -1 5\nwait 3\n"
        "screenshot bridge.png\ndump bridge.json\n");
    // The blasts opened the ground from x = -10 to 2 (columns 20 to 31 of the top row).
    Json crater = Dump("crater.json")["map"]["destroyedCells"];
    for (int col = 20; col <= 31; col++)
        EXPECT_NE(std::find(crater.begin(), crater.end(), std::to_string(col) + "|0"), crater.end()) << col;
    Json end = Dump("bridge.json");
    ASSERT_EQ(Roots(end, "RopeBridge", "RopeBridge").size(), 1u);
    EXPECT_GE(Children(Roots(end, "RopeBridge", "RopeBridge")[0], "BridgePlank"), 20u);
    ASSERT_EQ(end["units"].size(), 3u);
    for (const Json& u : end["units"]) {
        float x = u["position"][0], y = u["position"][1];
        EXPECT_FALSE(u["dead"].get<bool>());
        EXPECT_GT(x, -10);
        EXPECT_LT(x, 2) << "over the crater";
        EXPECT_GT(y, -1.5f) << "held up by the deck, not on the crater's floor five cells down";
    }
    ExpectPicture("bridge.png");
}

TEST_F(RopeRun, ARocketTiedByARopeTowsTheUnitAndCannotFlyOff) {
    Run("wait 0.2\nspawn-unit Human -20 1.5\nwait 1\ndump start.json\nspawn-item Rocket -17.5 2.5\nframes 1\n"
        "spawn-item Rope -17.6 2.5 -20 1.5\ncamera -17 2 4\nwait 0.5\nscreenshot tied.png\nwait 2.5\n"
        "screenshot towed.png\ndump end.json\n");
    Json start = Dump("start.json"), end = Dump("end.json");
    std::vector<Json> ropes = Roots(end, "Rope", "RopeScript");
    ASSERT_EQ(ropes.size(), 1u);
    // 2.55 between the rocket and the unit: n = 13, 11 nodes of its own.
    EXPECT_EQ(Children(ropes[0], "RopeNode"), 11u);
    ASSERT_EQ(end["units"].size(), 1u);
    ASSERT_EQ(end["items"].size(), 1u);
    float ux0 = start["units"][0]["position"][0], ux = end["units"][0]["position"][0];
    float rx = end["items"][0]["position"][0], ry = end["items"][0]["position"][1], uy = end["units"][0]["position"][1];
    // Untied, this rocket crosses eight cells in these three seconds; tied, it stays a rope's length off.
    EXPECT_LT(std::hypot(rx - ux, ry - uy), 3.5f);
    EXPECT_GT(ux - ux0, 0.2f) << "the unit is pulled toward the rocket";
    ExpectPicture("tied.png");
    ExpectPicture("towed.png");
}
TEST_F(RopeRun, TheHookLauncherTiesWhatAPressLandsOnOneHookAtATime) {
    Run("wait 0.2\nspawn-unit Human -20 1.5\nspawn-unit Human -25 1.5\nspawn-item HookLauncher -16 1\nwait 1\n"
        "tap-world -20 1.2\nframes 3\ndump one.json\ntap-world -18 7\nframes 3\ndump sky.json\n"
        "tap-world -25 1.2\ncamera -20 2 4\nwait 1\nscreenshot hook.png\ndump two.json\n");
    std::vector<Json> one = Roots(Dump("one.json"), "Rope", "RopeScript");
    std::vector<Json> sky = Roots(Dump("sky.json"), "Rope", "RopeScript");
    std::vector<Json> two = Roots(Dump("two.json"), "Rope", "RopeScript");
    ASSERT_EQ(one.size(), 1u) << "a press on the near unit throws the hook";
    EXPECT_GT(Children(one[0], "RopeNode"), 10u);
    ASSERT_EQ(sky.size(), 1u);
    EXPECT_EQ(sky[0]["id"], one[0]["id"]) << "a press on the sky throws nothing and keeps the hook";
    ASSERT_EQ(two.size(), 1u) << "one hook at a time";
    EXPECT_NE(two[0]["id"], one[0]["id"]);
    EXPECT_GT(Children(two[0], "RopeNode"), Children(one[0], "RopeNode")) << "the far unit's rope is longer";
    ExpectPicture("hook.png");
}
}  // namespace
