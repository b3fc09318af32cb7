// The sandbox binary under careless and hostile use: seeded runs that must replay exactly, bad
// arguments, a data folder that cannot be written and a broken configuration table.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/reflect.h"
#include "support/read_file.h"
#include "support/run_sandbox.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The exit code of a run (RunSandbox gives the wait status).
int Exit(const std::string& args, const fs::path& log) {
    int status = RunSandbox(args, "", log.string());
    // Only a normal exit carries a code. A run ended by a signal becomes -1, which no test here
    // expects, so a crash cannot pass for a refusal with 1 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReliableRun, TwoFreshSeededRunsOfTheGameWriteTheSameDump) {
    TempDir tmp;
    const fs::path& d = tmp.Path();
    // Each run gets its own dump and its own data folder, so the second starts without the save of
    // the first. Seed and frame count are all they share.
    for (const char* run : {"a", "b"}) {
        std::string args = std::string("--seed 3 --frames 200 --dump-state ") + (d / run).string() + ".json --data-dir " +
                           (d / run).string() + "-data";
        ASSERT_EQ(Exit(args, d / "log.txt"), 0) << ReadAll(d / "log.txt");
    }
    std::string a = ReadAll(d / "a.json");
    // Guards the comparison that follows, since two empty texts would be equal as well.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, ReadAll(d / "b.json"));
    // The record's user id carries the seeded clock's date.
    Json dump = Json::parse(a);
    // The record sits in the dump as a string, not as nested JSON, so the date is looked for in
    // its text.
    std::string record = dump["settings"]["GAMERDATA"].get<std::string>();
    EXPECT_NE(record.find("01/01/2026 12:00:00"), std::string::npos) << record.substr(0, 120);

    // The clock value contains a space and the arguments travel as one string, hence the inner
    // quotes.
    ASSERT_EQ(Exit("--seed 3 --frames 20 --clock \"02/03/2027 10:00:00\" --dump-state " + (d / "c.json").string() +
                       " --data-dir " + (d / "c-data").string(),
                   d / "log.txt"),
              0);
    record = Json::parse(ReadAll(d / "c.json"))["settings"]["GAMERDATA"].get<std::string>();
    EXPECT_NE(record.find("02/03/2027 10:00:00"), std::string::npos) << record.substr(0, 120);
}

// The first run plays a hand-written script and records what it received. The second plays that
// recording with the same seed and frame count over a new data folder, so equal dumps mean the
// recording lost nothing that matters to the state.
TEST(ReliableRun, ARecordedSessionReplaysToTheSameDump) {
    TempDir tmp;
    const fs::path& d = tmp.Path();
    // The player confirms the age notice (a tap on its button), drags across the menu and
    // presses the back key.
    { std::ofstream(d / "played.txt") << "wait 3\ntap 527 503\nwait 2\ndrag 300 300 700 400 0.4\nkey Escape\nwait 1\n"; }
    // Ends with the data folder option because each run appends its own folder straight after it.
    std::string common = "--seed 2 --frames 500 --services consent=none --data-dir ";
    ASSERT_EQ(Exit(common + (d / "a").string() + " --script " + (d / "played.txt").string() + " --record " +
                       (d / "recorded.txt").string() + " --dump-state " + (d / "a.json").string(),
                   d / "log.txt"),
              0)
        << ReadAll(d / "log.txt");
    std::string recorded = ReadAll(d / "recorded.txt");
    EXPECT_NE(recorded.find("tap 527 503"), std::string::npos) << recorded;
    // The recorder writes key names in lower case: the script's "Escape" comes back as "escape".
    EXPECT_NE(recorded.find("key escape"), std::string::npos) << recorded;
    ASSERT_EQ(Exit(common + (d / "b").string() + " --script " + (d / "recorded.txt").string() + " --dump-state " +
                       (d / "b.json").string(),
                   d / "log.txt"),
              0)
        << ReadAll(d / "log.txt");
    std::string a = ReadAll(d / "a.json");
    EXPECT_EQ(a, ReadAll(d / "b.json"));
    // The input mattered: without it the age notice would still be up.
    EXPECT_EQ(Json::parse(a)["interface"]["popups"], Json::array({"PopupMenu"}));
}

TEST(ReliableRun, BadArgumentsStopWithOneRuleForExitCodes) {
    TempDir tmp;
    const fs::path& d = tmp.Path();
    fs::path log = d / "log.txt";
    // Starts with a space so that it can be appended to the arguments of each case.
    std::string data = " --data-dir " + (d / "data").string();
    struct Case {
        std::string args;
        int exit;
        const char* says;
    };
    // Each case pairs its arguments with the exit code and a piece of the message the log must
    // hold. A folder given as the script is refused like a missing file, and "nan" is refused
    // although it can be read as a floating-point number.
    const Case cases[] = {
        // Cannot start: 2.
        {"--script " + d.string() + data, 2, "no readable script file"},
        {"--script " + (d / "missing.txt").string() + data, 2, "no readable script file"},
        {"--seconds nan" + data, 2, "--seconds"},
        {"--clock tomorrow" + data, 2, "--clock"},
        // Started, but what was asked for could not be done: 1.
        {"--frames 3 --screenshot " + (d / "no" / "such" / "shot.png").string() + data, 1, "there is no folder"},
        {"--frames 3 --screenshot " + (d / "no" / "shot.png").string() + "@1" + data, 1, "there is no folder"},
        {"--frames 3 --dump-state " + (d / "no" / "dump.json").string() + data, 1, "dump.json"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Exit(c.args, log), c.exit) << c.args;
        EXPECT_NE(ReadAll(log).find(c.says), std::string::npos) << c.args << "\n" << ReadAll(log);
    }
}

TEST(ReliableRun, AScriptedSaveFailsTheRunWhileTheFolderCannotBeWritten) {
    TempDir tmp;
    const fs::path& d = tmp.Path();
    { std::ofstream(d / "save.txt") << "frames 5\ncall GameManager.SaveGame\n"; }
    // The same command is run twice over the same data folder, so the second run finds the store
    // that the first one wrote.
    std::string run = "--seed 1 --script " + (d / "save.txt").string() + " --dump-state " + (d / "dump.json").string() +
                      " --data-dir " + (d / "data").string();
    ASSERT_EQ(Exit(run, d / "log.txt"), 0) << ReadAll(d / "log.txt");
    // The bytes of the good save, kept to show that the failed one leaves them alone.
    std::string before = ReadAll(d / "data" / "settings.db");
    // The store's log cannot be made beside it: the folder is as good as read-only.
    fs::create_directories(d / "data" / "settings.db-wal");
    // The run did start, so by the rule for exit codes a save that fails gives 1 and not 2.
    EXPECT_EQ(Exit(run, d / "log.txt"), 1);
    EXPECT_NE(ReadAll(d / "log.txt").find("GameManager.SaveGame reported a failure"), std::string::npos)
        << ReadAll(d / "log.txt");
    // The dump lies outside the data folder, so the failing run can still write it and the
    // player's notice can be read from it.
    Json notices = Json::parse(ReadAll(d / "dump.json"))["interface"]["notices"];
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices[0].get<std::string>().find("cannot be saved"), std::string::npos) << notices.dump();
    EXPECT_EQ(ReadAll(d / "data" / "settings.db"), before);
}

TEST(ReliableRun, ABrokenConfigurationTableStopsAtTheLoadingScreenWithItsReason) {
    TempDir tmp;
    const fs::path& d = tmp.Path();
    // Works on a copy, because one table is about to be overwritten with cut-off JSON and the
    // shipped assets must stay whole.
    fs::copy(SANDBOX_SOURCE_ASSETS, d / "assets", fs::copy_options::recursive);
    { std::ofstream(d / "assets" / "Config" / "TimePackages.json") << "{\"PackA\": [[[["; }
    // Exit code 0 is expected: a game held at its loading screen is still a run that did what the
    // arguments asked.
    ASSERT_EQ(Exit("--seed 1 --frames 400 --assets " + (d / "assets").string() + " --dump-state " +
                       (d / "dump.json").string() + " --data-dir " + (d / "data").string(),
                   d / "log.txt"),
              0);
    Json dump = Json::parse(ReadAll(d / "dump.json"));
    // After 400 frames the first scene must still be the current one.
    EXPECT_EQ(dump["scene"], "Bootstrap") << "the game went on past the loading screen";
    Json notices = dump["interface"]["notices"];
    ASSERT_FALSE(notices.empty());
    // The notice names the table by its path inside the assets, without the file extension.
    EXPECT_NE(notices[0].get<std::string>().find("Config/TimePackages"), std::string::npos) << notices.dump();
    EXPECT_NE(dump.dump().find("The game cannot start"), std::string::npos);
}
}  // namespace
