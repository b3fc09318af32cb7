#pragma once
// A headless run of the sandbox on the map test scene with a script, in a throw-away folder:
// its exit status, its log, its dumps and its screenshots.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/base/image.h"
#include "platform/scene/reflect.h"
#include "support/frame_checks.h"
#include "support/read_file.h"
#include "support/run_sandbox.h"
#include "support/temp_dir.h"

class MapScriptRun : public ::testing::Test {
protected:
    int RunStatus(const std::string& script) {
        std::ofstream(dir.File("script.txt")) << script;
        std::string args = "--scene MapTest --seed 1 --width 640 --height 360 --script " + dir.File("script.txt") +
                           " --data-dir " + dir.File("data");
        return RunSandbox(args, dir.File(""), dir.File("log.txt"));
    }
    void Run(const std::string& script) { ASSERT_EQ(RunStatus(script), 0) << script; }
    std::string Log() const { return ReadAll(dir.File("log.txt")); }
    // A state dump the run wrote.
    Json Dump(const std::string& name) const { return Json::parse(ReadAll(dir.File(name))); }
    // A screenshot the run took, and not a blank one.
    void ExpectPicture(const std::string& png) const {
        Image img;
        ASSERT_TRUE(LoadImageFile(dir.File(png), img)) << png;
        EXPECT_GT(DistinctColours(img), 20u) << png;
    }
    TempDir dir;
};
