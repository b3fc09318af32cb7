#pragma once
// Runs the sandbox binary headless on the shipped assets, as CI and players run it.
#include <cstdlib>
#include <string>

// Returns the exit status; the binary's log goes to logFile. workDir, when given, is where
// relative paths of the run (screenshots, dumps) land.
inline int RunSandbox(const std::string& args, const std::string& workDir = "",
                      const std::string& logFile = "/dev/null") {
    std::string cmd = std::string(SANDBOX_BINARY) + " --headless --assets " + SANDBOX_SOURCE_ASSETS + " " + args +
                      " 2>" + logFile;
    if (!workDir.empty()) cmd = "cd " + workDir + " && " + cmd;
    return std::system(cmd.c_str());
}
