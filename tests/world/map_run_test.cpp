// The map as the sandbox binary runs it headless: a seeded layout, TNT set off on it, a rebuild and
// a reset, read back from the state dump and screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/base/image.h"
#include "platform/scene/reflect.h"
#include "support/run_sandbox.h"
#include "support/temp_dir.h"

namespace {

class MapRun : public ::testing::Test {
protected:
    // Runs the map test scene with a script; the dumps it wrote are read back by name.
    void Run(uint64_t seed, const std::string& script) {
        std::ofstream(dir.File("script.txt")) << script;
        std::string args = "--scene MapTest --seed " + std::to_string(seed) + " --script " + dir.File("script.txt") +
                           " --data-dir " + dir.File("data");
        ASSERT_EQ(RunSandbox(args), 0) << args;
    }
    Json Dump(const std::string& name) const {
        std::ifstream in(dir.File(name));
        std::stringstream text;
        text << in.rdbuf();
        return Json::parse(text.str());
    }
    std::string Path(const std::string& name) const { return dir.File(name); }
    // Every object of the dump's scene tree, depth first.
    static void Walk(const Json& objects, const std::function<void(const Json&)>& visit) {
        for (const Json& o : objects) {
            visit(o);
            if (o.contains("children")) Walk(o["children"], visit);
        }
    }
    static int CountNamed(const Json& dump, const std::string& name) {
        int n = 0;
        Walk(dump["objects"], [&](const Json& o) { n += o["name"] == name; });
        return n;
    }
    static const Json* Named(const Json& dump, const std::string& name) {
        const Json* found = nullptr;
        Walk(dump["objects"], [&](const Json& o) {
            if (!found && o["name"] == name) found = &o;
        });
        return found;
    }
    TempDir dir;
};

// A coarse picture of a screenshot: one sample every 16 pixels, as colours 5 bits a channel.
std::vector<uint32_t> Samples(const std::string& png) {
    Image img;
    std::vector<uint32_t> out;
    if (!LoadImageFile(png, img)) return out;
    for (int y = 0; y < img.height; y += 16)
        for (int x = 0; x < img.width; x += 16) {
            const uint8_t* p = &img.rgba[size_t(y * img.width + x) * 4];
            out.push_back(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
        }
    return out;
}

TEST_F(MapRun, ASeedGivesOneMapAndAnotherSeedAnother) {
    const std::string script = "wait 0.2\ndump " + Path("map.json") + "\n";
    Json layouts[3];
    const uint64_t seeds[3] = {21, 21, 22};
    for (int i = 0; i < 3; i++) {
        Run(seeds[i], script);
        layouts[i] = Dump("map.json")["map"];
    }
    ASSERT_EQ(layouts[0]["size"], Json::array({60, 26}));
    EXPECT_EQ(layouts[0]["rows"], layouts[1]["rows"]);
    EXPECT_EQ(layouts[0]["vaults"], layouts[1]["vaults"]);
    EXPECT_EQ(layouts[0]["houses"], layouts[1]["houses"]);
    EXPECT_NE(layouts[0]["rows"], layouts[2]["rows"]);
    // Five zones: grass on top, bedrock (never destroyed) at the bottom, three rooms cut in.
    const Json& rows = layouts[0]["rows"];
    for (int x = 0; x < 60; x++) {
        EXPECT_EQ(rows[0][x], "Grass");
        EXPECT_EQ(rows[25][x], "Bedrock");
    }
    EXPECT_EQ(layouts[0]["vaults"].size(), 3u);
    EXPECT_EQ(layouts[0]["blocks"], 60 * 26 - 2 * 15 - 12);
}

TEST_F(MapRun, TNTBlastsTheGroundChainsToItsNeighbourBringsAHouseDownAndEverythingRebuildsAndResets) {
    // Find where the first house stands, then set TNT beside it.
    Run(5, "wait 0.2\ndump " + Path("layout.json") + "\n");
    Json layout = Dump("layout.json")["map"];
    ASSERT_FALSE(layout["houses"].empty());
    const Json& house = layout["houses"][0];
    const std::string houseName = house["name"];
    float hx = house["position"][0];
    // a: next to the house's left wall; b: within a's reach on the far side; c: far away.
    float ax = hx - 1.7f, bx = hx - 4.2f, cx = hx > 0 ? hx - 20 : hx + 20;
    std::ostringstream s;
    s << "wait 0.2\n"
      << "spawn TNT " << ax << " 0.45\nspawn TNT " << bx << " 0.45\nspawn TNT " << cx << " 0.45\n"
      << "wait 0.5\nscreenshot " << Path("before.png") << "\ndump " << Path("armed.json") << "\n"
      << "call BattleManager.ActiveTNT\nwait 0.04\ndump " << Path("first.json") << "\n"
      << "wait 0.2\nscreenshot " << Path("blast.png") << "\n"
      << "wait 2.5\nscreenshot " << Path("after.png") << "\ndump " << Path("blasted.json") << "\n"
      << "call BattleManager.ReBuildBlockDes\nwait 1\ndump " << Path("rebuilt.json") << "\n"
      << "call BattleManager.ResetObjectMap\ncall MapGenerateManager.ResetMap\nframes 2\ndump " << Path("resetting.json")
      << "\nwait 1\ndump " << Path("reset.json") << "\n";
    Run(5, s.str());

    Json armed = Dump("armed.json");
    EXPECT_EQ(CountNamed(armed, "TNT"), 3);
    EXPECT_EQ(armed["map"]["tntRegistered"], 3);
    EXPECT_EQ(armed["map"]["blocksDestroyed"], 0);

    // 0.04 s in: the first went off and took the second with it; the far one waits its turn.
    Json first = Dump("first.json");
    EXPECT_EQ(CountNamed(first, "TNT"), 1);
    const Json* survivor = Named(first, "TNT");
    ASSERT_TRUE(survivor);
    EXPECT_NEAR(float((*survivor)["position"][0]), cx, 0.3f);
    // The ground under both blasts is cratered, and nothing far from them.
    int destroyed = first["map"]["blocksDestroyed"];
    EXPECT_GT(destroyed, 6);
    for (const Json& key : first["map"]["destroyedCells"]) {
        std::string k = key;
        int x = std::stoi(k.substr(0, k.find('|'))), y = std::stoi(k.substr(k.find('|') + 1));
        float wx = -29.5f + float(x), wy = -0.5f - float(y);
        float near = std::min(std::hypot(wx - ax, wy - 0.45f), std::hypot(wx - bx, wy - 0.45f));
        EXPECT_LT(near, 3.5f + 0.75f) << k << " is out of both blasts' reach";
    }

    // The house was woken by the blast and fell apart.
    Json blasted = Dump("blasted.json");
    EXPECT_EQ(CountNamed(blasted, "TNT"), 0);
    const Json* houseNow = nullptr;
    for (const Json& h : blasted["map"]["houses"])
        if (h["name"] == houseName) houseNow = &h;
    ASSERT_TRUE(houseNow);
    EXPECT_EQ((*houseNow)["frozen"], 0);
    EXPECT_GE(int((*houseNow)["broken"]), 1);
    int fallen = 0;
    Walk(blasted["objects"], [&](const Json& o) {
        if (o["name"] != houseName) return;
        for (const Json& piece : o["children"]) {
            std::string n = piece["name"];
            float startY = float(n[1] - '0') + 0.5f;
            fallen += float(piece["position"][1]) < startY - 0.4f || std::abs(float(piece["rotation"])) > 10;
        }
    });
    EXPECT_GE(fallen, 1) << "no piece of the house moved";
    int destroyedAfter = blasted["map"]["blocksDestroyed"];
    EXPECT_GT(destroyedAfter, destroyed) << "the third TNT cratered the ground too";
    EXPECT_EQ(blasted["map"]["blocksToRebuild"], destroyedAfter);

    // Rebuild brings every block back.
    Json rebuilt = Dump("rebuilt.json")["map"];
    EXPECT_EQ(rebuilt["blocksDestroyed"], 0);
    EXPECT_EQ(rebuilt["blocksAlive"], rebuilt["blocks"]);
    EXPECT_EQ(rebuilt["blocksToRebuild"], 0);

    // Reset: while it runs the old map is going and the cover stays; then a new map stands.
    Json resetting = Dump("resetting.json")["map"];
    EXPECT_EQ(resetting["resetsFinished"], 0);
    Json reset = Dump("reset.json")["map"];
    EXPECT_EQ(reset["resetsFinished"], 1);
    EXPECT_EQ(reset["blocksAlive"], reset["blocks"]);
    EXPECT_EQ(reset["materialsRegistered"], reset["blocks"]);
    EXPECT_NE(reset["rows"], layout["rows"]);
    for (const Json& h : reset["houses"]) {
        EXPECT_EQ(h["frozen"], h["pieces"]) << "new houses stand frozen";
        EXPECT_EQ(h["broken"], 0);
    }

    // The pictures tell the same story.
    std::vector<uint32_t> before = Samples(Path("before.png")), after = Samples(Path("after.png"));
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.size(), after.size());
    EXPECT_GT(std::set<uint32_t>(before.begin(), before.end()).size(), 12u);
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); i++) changed += before[i] != after[i];
    EXPECT_GT(changed, before.size() / 200) << "the blasts left no mark on the picture";
}
}  // namespace
