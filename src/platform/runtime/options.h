#pragma once
// The sandbox binary's command line.
#include <optional>
#include <string>
#include <vector>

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
    bool drawEveryFrame = false;  // headless: draw frames no screenshot looks at too
    bool help = false;
};

// Parses argv; on a bad argument returns nullopt and sets error.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* OptionsUsage();
