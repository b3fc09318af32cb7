// The ads and reports as a player meets them: consent, the first battle's tutorial, the native
// cells, the pacing countdown and the simulated interstitial, the exact report sequence, and a
// run whose consent was refused, which asks for no ad at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/reflect.h"
#include "support/run_sandbox.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
Json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return Json::parse(in, nullptr, false);
}
std::vector<Json> ReadLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<Json> out;
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line, nullptr, false));
    return out;
}
std::string Script(const char* name) { return std::string(SANDBOX_SOURCE_ASSETS) + "/../tests/e2e/" + name; }
// Names a state dump's scene objects that are shown, with the given name prefix.
int ShownNamed(const Json& node, const std::string& prefix) {
    int n = 0;
    if (node.is_object()) {
        if (node.value("name", "").rfind(prefix, 0) == 0 && node.value("active", true)) n++;
        for (auto& [k, v] : node.items())
            if (v.is_structured()) n += ShownNamed(v, prefix);
    } else if (node.is_array()) {
        for (auto& v : node) n += ShownNamed(v, prefix);
    }
    return n;
}
}  // namespace

TEST(AdsRun, ConsentThenBattleThenOneSimulatedInterstitialAndTheExactReports) {
    TempDir d;
    fs::path data = d.Path() / "data";
    ASSERT_EQ(RunSandbox("--seed 1 --data-dir " + data.string() + " --script " + Script("ads_run.txt") +
                             " --dump-state end.json",
                         d.Path().string(), (d.Path() / "log.txt").string()),
              0);
    Json end = ReadJson(d.Path() / "end.json");
    ASSERT_FALSE(end.is_discarded());
    EXPECT_EQ(end["settings"]["TotalAdsInterstitial"], "1");
    EXPECT_EQ(end["settings"]["TUTORIAL_BEGIN"], "Done");
    // The unit list holds its native cell at its authored place.
    Json native = ReadJson(d.Path() / "3_native.json");
    EXPECT_EQ(ShownNamed(native, "NativeAd_UNIT_4"), 1);

    std::vector<std::string> seq;
    for (const Json& j : ReadLines(data / "analytics.jsonl")) {
        std::string s = j["kind"].get<std::string>() + " " + j.value("name", j.value("service", ""));
        if (j.contains("params"))
            for (auto& [k, v] : j["params"].items()) s += " " + k + "=" + v.get<std::string>();
        if (j.contains("value")) s += "=" + j["value"].get<std::string>();
        // The battle's play time is a measured figure: the whole battle, paused time left out.
        const std::string played = "event JourneyUser Time_Play_Battle_Second=";
        if (s.rfind(played, 0) == 0) {
            double seconds = std::stod(s.substr(played.size()));
            EXPECT_GT(seconds, 64.0);
            EXPECT_LT(seconds, 75.0);
            s = played + "(seconds)";
        }
        seq.push_back(s);
    }
    std::vector<std::string> expected = {
        "attribution_start A",
        "attribution_start B",
        "event TrankingAge",
        "event ui_appear ButtonClick=ClaimDaily",
        "event Tutorial TUTORIAL_BEGIN=1/1",
        "event ClaimGift",
        "event ChooseWithUser Choose_Item=Soldier",
        // The native ad cells of the units' list (at 4) and the explosives' list (at 4 and 12).
        "ad_revenue A",
        "ad_revenue A",
        "ad_revenue A",
        "event show_interstitial_ads placement=RelaxTime",
        "event show_interstitial_ads internet_available=True",
        "event interstitial_ads_success placement=RelaxTime",
        "user_property last_level=RelaxTime",
        "event ChooseWithUser ItemSpawn=Soldier",
        "event ChooseWithUser Choose_Item=Bomb",
        "event ChooseWithUser ItemSpawn=Bomb",
        // The explosives list's two native cells paid once more while the battle goes on.
        "ad_revenue A",
        "ad_revenue A",
        // Leaving the battle reports its totals.
        "event JourneyUser Total_Unit_Battle=1",
        "event JourneyUser Total_Item_Battle=1",
        "event JourneyUser Time_Play_Battle_Second=(seconds)",
    };
    EXPECT_EQ(seq, expected);
    // The dump's section holds the same lines in the same order.
    EXPECT_EQ(end["analytics"].size(), expected.size());
    // Nothing secret reaches the log.
    std::ifstream log(data / "sandbox.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    std::ifstream keys(std::string(SANDBOX_SOURCE_ASSETS) + "/Config/ServiceKeys.json");
    Json k = Json::parse(keys);
    for (auto& [name, value] : k.items())
        if (name != "requestKeyword" && name != "packageId") {
            EXPECT_EQ(text.find(value.get<std::string>()), std::string::npos) << name;
        }

    // Started again: the tutorial stays finished.
    ASSERT_EQ(RunSandbox("--seed 1 --data-dir " + data.string() + " --script " + Script("ads_second_run.txt"), d.Path().string()), 0);
    Json second = ReadJson(d.Path() / "second_battle.json");
    EXPECT_EQ(ShownNamed(second, "PopupTutorials"), 0);
    EXPECT_EQ(ShownNamed(second, "PopupGift"), 1);
}

TEST(AdsRun, RefusedConsentMakesNoAdRequest) {
    TempDir d;
    fs::path data = d.Path() / "data";
    ASSERT_EQ(RunSandbox("--seed 1 --services consent=denied --data-dir " + data.string() + " --script " +
                             Script("ads_denied_run.txt") + " --dump-state end.json",
                         d.Path().string()),
              0);
    std::ifstream log(data / "sandbox.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("interstitial loaded"), std::string::npos);
    EXPECT_EQ(text.find("native ad paid"), std::string::npos);
    for (const Json& j : ReadLines(data / "analytics.jsonl")) EXPECT_NE(j["kind"], "ad_revenue");
    // The cell is there, marked simulated, and never got an ad.
    Json end = ReadJson(d.Path() / "end.json");
    EXPECT_EQ(ShownNamed(end, "NativeAd_UNIT_4"), 1);
    EXPECT_NE(end.dump().find("SIMULATED AD\\nloading"), std::string::npos);
}
