// The sandbox binary as a player (or CI) runs it: headless, scripted, with screenshots and a dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/base/image.h"
#include "platform/scene/reflect.h"
#include "support/frame_checks.h"
#include "support/read_file.h"
#include "support/run_sandbox.h"

namespace fs = std::filesystem;

namespace {
fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("sandbox-e2e-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

size_t DistinctColours(const fs::path& png) {
    Image img;
    return LoadImageFile(png.string(), img) ? DistinctColours(img) : 0;
}

TEST(HeadlessRun, SameSeedAndScriptGiveTheSameDumpTwice) {
    fs::path d = TempDir("determinism");
    {
        std::ofstream(d / "script.txt") << "wait 1\ntap 640 360\nwait 0.5\nscreenshot " << (d / "mid.png").string()
                                        << "\nwait 1\n";
    }
    for (const char* run : {"a", "b"}) {
        fs::path data = d / (std::string("data-") + run);
        std::string args = "--scene EngineDemo --seed 42 --script " + (d / "script.txt").string() + " --dump-state " +
                           (d / (std::string(run) + ".json")).string() + " --data-dir " + data.string();
        ASSERT_EQ(RunSandbox(args), 0) << args;
    }
    std::string a = ReadAll(d / "a.json"), b = ReadAll(d / "b.json");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_GT(DistinctColours(d / "mid.png"), 8u) << "the screenshot is blank";
    // Another seed drops the demo's balls elsewhere.
    ASSERT_EQ(RunSandbox("--scene EngineDemo --seed 7 --script " + (d / "script.txt").string() + " --dump-state " +
                         (d / "c.json").string() + " --data-dir " + (d / "data-c").string()),
              0);
    EXPECT_NE(ReadAll(d / "c.json"), a);
    fs::remove_all(d);
}

TEST(HeadlessRun, ScreenshotsAtChosenFramesAndBadArgumentsFail) {
    fs::path d = TempDir("frames");
    std::string args = "--frames 20 --seed 1 --screenshot " + (d / "f5.png").string() + "@5 --screenshot " +
                       (d / "end.png").string() + " --data-dir " + (d / "data").string();
    ASSERT_EQ(RunSandbox(args), 0);
    EXPECT_TRUE(fs::exists(d / "f5.png"));
    EXPECT_GT(DistinctColours(d / "end.png"), 8u);
    EXPECT_NE(RunSandbox("--frames nope"), 0);
    {
        std::ofstream(d / "bad.txt") << "wait 1\nfly away\n";
    }
    EXPECT_NE(RunSandbox("--script " + (d / "bad.txt").string() + " --data-dir " + (d / "data").string()), 0);
    {
        std::ofstream(d / "fails.txt") << "call Nobody.Works\n";
    }
    EXPECT_NE(RunSandbox("--script " + (d / "fails.txt").string() + " --data-dir " + (d / "data").string()), 0)
        << "a failing command fails the run";
    fs::remove_all(d);
}
// Quitting from the game goes through the engine: the run ends after that frame, still writing
// its dump, and the script's later waits never run.
TEST(HeadlessRun, TheMenusExitButtonEndsTheRunAndItsDumpIsStillWritten) {
    fs::path d = TempDir("quit");
    {
        // The daily reward due on a first run opens over the menu; the back action puts it away.
        std::ofstream(d / "quit.txt") << "wait 3\npress ButtonComfirm\nwait 1.5\nkey Escape\nframes 2\npress ButtonExit\nwait 20\n";
    }
    ASSERT_EQ(RunSandbox("--seed 2 --scene Bootstrap --services consent=none --script " + (d / "quit.txt").string() + " --dump-state " +
                         (d / "end.json").string() + " --data-dir " + (d / "data").string()),
              0);
    std::ifstream in(d / "end.json");
    ASSERT_TRUE(in);
    Json dump = Json::parse(in);
    EXPECT_GT(dump["time"].get<double>(), 4.0);
    EXPECT_LT(dump["time"].get<double>(), 5.0) << "the run ended at the exit, not after the last wait";
    fs::remove_all(d);
}

// Headless runs draw only the frames a screenshot looks at. Drawing must change nothing else: the
// same run dumps the same state with screenshots or without, and its screenshots match those of a
// run that draws every frame (also one taken right after a spawn, which shows the frame before it).
TEST(HeadlessRun, SkippingUnseenFramesChangesNeitherStateNorPictures) {
    fs::path d = TempDir("skip");
    auto script = [&](const std::string& name, bool shots) {
        std::ofstream out(d / name);
        out << "wait 0.5\n";
        if (shots) out << "screenshot " << (d / (name + "-a.png")).string() << "\n";
        out << "wait 0.5\nspawn TNT -3 6\nspawn TNT 3 0.45\n";
        if (shots) out << "screenshot " << (d / (name + "-b.png")).string() << "\n";
        out << "frames 3\ncall BattleManager.ActiveTNT\nwait 1.5\n";
        if (shots) out << "screenshot " << (d / (name + "-c.png")).string() << "\n";
        out << "wait 0.5\n";
    };
    script("plain.txt", false);
    script("shots.txt", true);
    script("every.txt", true);
    auto run = [&](const std::string& name, const std::string& extra) {
        std::string args = "--scene MapTest --seed 3 --width 640 --height 360 --script " + (d / name).string() +
                           " --dump-state " + (d / (name + ".json")).string() + " --data-dir " +
                           (d / ("data-" + name)).string() + " " + extra;
        return RunSandbox(args);
    };
    ASSERT_EQ(run("plain.txt", ""), 0);
    ASSERT_EQ(run("shots.txt", "--screenshot " + (d / "shots-end.png").string()), 0);
    ASSERT_EQ(run("every.txt", "--draw-every-frame --screenshot " + (d / "every-end.png").string()), 0);
    std::string plain = ReadAll(d / "plain.txt.json");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(ReadAll(d / "shots.txt.json"), plain) << "taking screenshots changed the state";
    EXPECT_EQ(ReadAll(d / "every.txt.json"), plain) << "drawing every frame changed the state";
    for (const char* shot : {"-a.png", "-b.png", "-c.png"}) {
        Image skipped, drawn;
        ASSERT_TRUE(LoadImageFile((d / ("shots.txt" + std::string(shot))).string(), skipped)) << shot;
        ASSERT_TRUE(LoadImageFile((d / ("every.txt" + std::string(shot))).string(), drawn)) << shot;
        EXPECT_GT(DistinctColours(skipped), 8u) << shot << " is blank";
        EXPECT_EQ(skipped.rgba, drawn.rgba) << shot << " differs from the frame drawn every frame";
    }
    Image endSkipped, endDrawn;
    ASSERT_TRUE(LoadImageFile((d / "shots-end.png").string(), endSkipped));
    ASSERT_TRUE(LoadImageFile((d / "every-end.png").string(), endDrawn));
    EXPECT_EQ(endSkipped.rgba, endDrawn.rgba) << "the last frame differs";
    fs::remove_all(d);
}
}  // namespace
