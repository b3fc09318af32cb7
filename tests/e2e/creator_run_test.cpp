// The Creator as a player uses it: a mod made from a photo in one run, fought with in the next.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/image.h"
#include "platform/scene/reflect.h"
#include "support/run_sandbox.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
const std::string kTests = fs::path(SANDBOX_SOURCE_ASSETS).parent_path().string() + "/tests/e2e/";

// Parsing throws on a broken or empty dump, so a run that wrote none fails the test instead of
// giving empty data.
Json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str());
}

// Pixels of the screenshot in the photo's face yellow.
int FaceYellow(const fs::path& png) {
    Image img;
    // Gives -1 for a missing or unreadable picture, which fails both the "more than" checks and
    // the check for exactly 0.
    if (!LoadImageFile(png.string(), img)) return -1;
    int n = 0;
    // Each channel may be off by up to 7 to allow for drawing: red 243 to 255, green 203 to 217,
    // blue 53 to 67. The comparison counts as 1 or 0.
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        n += std::abs(img.rgba[i] - 250) < 8 && std::abs(img.rgba[i + 1] - 210) < 8 && std::abs(img.rgba[i + 2] - 60) < 8;
    return n;
}

// Returns a pointer into the given unit, so the unit must outlive it, or null when no part has
// that code.
const Json* Part(const Json& unit, const std::string& code) {
    for (const Json& p : unit["parts"])
        if (p["code"] == code) return &p;
    return nullptr;
}

TEST(CreatorRun, AModMadeFromAPhotoIsSavedSpawnedFromItsTabAndTakesHoles) {
    TempDir run;
    // Both runs use the same data directory; it is the only way the mod gets from the first to the
    // second.
    const std::string data = " --seed 1 --data-dir " + run.File("data");
    ASSERT_EQ(RunSandbox(data + " --services consent=none,gallery=" + kTests + "data/Face.png,delay=0.1 --script " + kTests +
                             "creator_make.txt",
                         run.Path().string()),
              0);
    EXPECT_GT(FaceYellow(run.Path() / "creator_head.png"), 100) << "the head shows the photo in the editor";
    EXPECT_EQ(FaceYellow(run.Path() / "creator_menu.png"), 0);
    Json menu = ReadJson(run.Path() / "creator_menu.json");
    EXPECT_EQ(menu["menu"]["openTab"], "UNIT");
    // The mod's button comes after the template buttons, so it is looked for at the end of the
    // list.
    EXPECT_EQ(menu["menu"]["buttons"].back().value("mod", ""), "Mod_Human Bob") << "the mod is a button of its tab";

    // A second run of the game finds the mod as it was saved.
    ASSERT_EQ(RunSandbox(data + " --services consent=none,delay=0.1 --script " + kTests + "creator_battle.txt", run.Path().string()),
              0);
    Json spawned = ReadJson(run.Path() / "battle_mod.json");
    // Must hold before units[0] is read, hence ASSERT rather than EXPECT.
    ASSERT_EQ(spawned["units"].size(), 1u);
    const Json& unit = spawned["units"][0];
    EXPECT_TRUE(unit.contains("mod"));
    EXPECT_EQ(unit["code"], "Human");
    ASSERT_TRUE(Part(unit, "Head"));
    EXPECT_TRUE((*Part(unit, "Head"))["photo"].get<bool>());
    EXPECT_FALSE((*Part(unit, "Body"))["photo"].get<bool>()) << "a part without a photo keeps the template look";
    EXPECT_GT(FaceYellow(run.Path() / "battle_mod.png"), 100);

    Json blasted = ReadJson(run.Path() / "battle_blast.json");
    size_t cut = 0;
    // Sums the cleared pixels over the whole unit, so the check doesn't depend on which part the
    // blast hits.
    for (const Json& p : blasted["units"][0]["parts"]) cut += p["cleared"].get<size_t>();
    EXPECT_GT(cut, 0u) << "the blast cuts the pictures";
    // Asks only for some yellow left, since the blast may cut away part of the face.
    EXPECT_GT(FaceYellow(run.Path() / "battle_blast.png"), 0);

    // Both runs told the analytics what the Creator did, in order: opened, saved, spawned in battle.
    std::vector<std::string> creator;
    // The log lives in the shared data directory and gathers the lines of both runs, so one read
    // covers them in order.
    std::ifstream lines(run.File("data") + "/analytics.jsonl");
    for (std::string line; std::getline(lines, line);) {
        Json j = Json::parse(line, nullptr, false);
        if (j.value("name", "") == "CreatorMode") creator.push_back(j["params"]["Action"].get<std::string>());
    }
    // Open and Save come from the first run and ModSpawnInBattle from the second. An exact match
    // also rules out repeated reports.
    EXPECT_EQ(creator, (std::vector<std::string>{"Open", "Save", "ModSpawnInBattle"}));
}
}  // namespace
