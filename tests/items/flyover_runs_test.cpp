// Fly-overs as the sandbox binary runs them headless, read back from the dumps and screenshots: a
// bomber pass over the generated map levels its row of houses, the beam ship lifts a pair of units
// and lets them down, and a digger drawn through the menu's selection tunnels along the stroke.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "support/battle_view.h"
#include "support/dump_json.h"
#include "support/into_battle.h"
#include "support/map_script_run.h"

namespace {
class FlyoverRun : public MapScriptRun {};

// The first pooled instance of a template (pools name it after the template and a number) was
// spawned and is back in its pool.
bool Gone(const Json& dump, const std::string& templ) {
    Json o = FindObject(dump["objects"], templ + "0");
    return o.is_object() && o["active"] == false;
}

TEST_F(FlyoverRun, ABomberPassLevelsTheRowOfHouses) {
    Run("wait 1.2\ndump before.json\nspawn-item Bomber -10 1\ncamera 0 4 14\nwait 2.5\nscreenshot pass.png\n"
        "wait 6\nscreenshot after.png\ndump after.json\nwait 7\ndump gone.json\n");
    const Json before = Dump("before.json")["map"]["houses"], after = Dump("after.json")["map"]["houses"];
    ASSERT_GE(before.size(), 3u) << "a row of houses to level";
    int pieces = 0, broken = 0;
    for (size_t i = 0; i < after.size(); i++) {
        EXPECT_EQ(before[i]["broken"], 0) << i;
        EXPECT_GE(after[i]["broken"].get<int>() * 4, after[i]["pieces"].get<int>() * 3)
            << after[i]["name"] << " stands";
        pieces += after[i]["pieces"].get<int>();
        broken += after[i]["broken"].get<int>();
    }
    EXPECT_GE(broken * 10, pieces * 9) << "the row is levelled";
    EXPECT_FALSE(Dump("after.json")["map"]["destroyedCells"].empty()) << "and the ground cratered";
    // The bomber and its escort have left, back in their pools.
    const Json gone = Dump("gone.json");
    for (const char* name : {"Bomber", "BomberEscort"}) EXPECT_TRUE(Gone(gone, name)) << name;
    ExpectPicture("pass.png");
    ExpectPicture("after.png");
}

TEST_F(FlyoverRun, TheBeamShipLiftsTwoUnitsAndLetsThemDown) {
    Run("wait 0.2\nspawn-unit Human -21 1.5\nspawn-unit Human -20 1.5\nspawn-unit Human -12 1.5\nwait 1\n"
        "dump start.json\nspawn-item BeamShip -20.5 1\ncamera -18 3 7\nwait 2.4\nscreenshot lifted.png\n"
        "dump lifted.json\nwait 10\nscreenshot after.png\ndump after.json\n");
    const Json start = Dump("start.json")["units"], lifted = Dump("lifted.json")["units"],
               after = Dump("after.json")["units"];
    ASSERT_EQ(after.size(), 3u);
    auto y = [](const Json& units, int i) { return units[i]["position"][1].get<float>(); };
    for (int i : {0, 1}) {
        EXPECT_GT(y(lifted, i), y(start, i) + 2) << "unit " << i << " rises in the beam";
        EXPECT_NEAR(y(after, i), y(start, i), 0.3f) << "unit " << i << " stands again";
        EXPECT_FALSE(after[i]["dead"].get<bool>());
    }
    EXPECT_NEAR(y(lifted, 2), y(start, 2), 0.1f) << "the unit outside the beam stays";
    ExpectPicture("lifted.png");
    ExpectPicture("after.png");
}

// The cell keys ("x|y") of the map dump as world points: cell (c, r) stands at (c - 29.5, -0.5 - r).
std::set<std::pair<int, int>> Cells(const Json& keys) {
    std::set<std::pair<int, int>> out;
    for (const Json& k : keys) {
        std::string s = k.get<std::string>();
        size_t bar = s.find('|');
        out.insert({std::stoi(s.substr(0, bar)), std::stoi(s.substr(bar + 1))});
    }
    return out;
}

TEST_F(FlyoverRun, ADiggerDrawnOnTheMapTunnelsAlongTheStroke) {
    const int w = 960, h = 540;
    const View v = BattleView(w, h);
    const std::vector<Vector2> path = {{-20, -1}, {-14, -6}, {-6, -3}};
    std::string stroke = "stroke 0.6";
    for (Vector2 p : path) stroke += " " + v.At(p.x, p.y);
    std::ofstream(dir.File("dig.txt")) << kIntoBattle << "select Digger\nframes 2\ndump selected.json\n"
                                       << stroke << "\nwait 1\nscreenshot digging.png\nwait 4\n"
                                       << "screenshot tunnel.png\ndump tunnel.json\n";
    std::string args = fmt::format(
        "--seed 1 --scene Bootstrap --services consent=none --width {} --height {} "
        "--script {} --data-dir {}",
        w, h, dir.File("dig.txt"), dir.File("data"));
    ASSERT_EQ(RunSandbox(args, dir.File(""), dir.File("log.txt")), 0) << Log();
    const Json selected = Dump("selected.json"), tunnel = Dump("tunnel.json");
    EXPECT_EQ(selected["menu"]["selection"]["codeName"], "Digger") << "picked through the menu";
    EXPECT_EQ(selected["menu"]["selection"]["control"], "DRAW");
    EXPECT_EQ(tunnel["touch"]["lastSpawn"]["result"], "spawned");
    EXPECT_TRUE(Gone(tunnel, "Digger")) << "at the end of its path";
    std::set<std::pair<int, int>> gone = Cells(tunnel["map"]["destroyedCells"]);
    // Cells whose centre the stroke passes within half a cell of are gone (the top rows are dirt,
    // sand and clay, which one bite eats); cells far below the stroke are whole.
    int onPath = 0;
    for (size_t i = 0; i + 1 < path.size(); i++)
        for (float t = 0; t <= 1; t += 0.05f) {
            Vector2 p = path[i] + (path[i + 1] - path[i]) * t;
            int c = int(std::lround(p.x + 29.5f)), r = int(std::lround(-0.5f - p.y));
            if (std::fabs(c - 29.5f - p.x) > 0.3f || std::fabs(-0.5f - r - p.y) > 0.3f) continue;
            onPath++;
            EXPECT_TRUE(gone.count({c, r})) << "cell " << c << "|" << r << " on the stroke";
        }
    EXPECT_GT(onPath, 5);
    for (auto [c, r] : gone) EXPECT_LE(r, 9) << "nothing deep below the stroke: " << c << "|" << r;
    ExpectPicture("digging.png");
    ExpectPicture("tunnel.png");
}
}  // namespace
