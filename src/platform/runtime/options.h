#pragma once
// The sandbox binary's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"

struct ScreenshotRequest {
    std::string path;
    int frame = -1;  // -1: at the end of the run
};

struct AppOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    int frames = -1;        // run this many frames, then stop (headless default: 300)
    double seconds = -1;    // or this many seconds of game time
    std::optional<uint64_t> seed;
    std::string script;
    std::vector<ScreenshotRequest> screenshots;
    std::string dumpState;
    std::string dataDir;
    std::string assets;
    std::string scene;      // first scene; empty: the project's start scene
    std::string services;   // outside-service stand-in behaviour, e.g. "update=available,network=none"
    std::string photos;     // the stand-in gallery's folder; empty: <data-dir>/Photos
    // The clock's reading at the first frame; it then advances with game time. Under --seed
    // without --clock it starts at DefaultClock.
    std::optional<DateTime> clock;
    std::string record;     // writes what the player did as a script at the end of the run
    bool drawEveryFrame = false;  // headless: draw frames no screenshot looks at too
    bool help = false;
    bool list = false;      // print what the game can spawn and stop
};

// Where a seeded run's clock starts when no --clock is given.
inline DateTime DefaultClock() { return {.year = 2026, .month = 1, .day = 1, .hour = 12}; }

// Parses argv; on a bad argument returns nullopt and sets error.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* OptionsUsage();
