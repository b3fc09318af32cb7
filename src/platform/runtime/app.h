#pragma once
// The sandbox application: opens the data folder, the resource folder, the render target, input and
// audio, loads the first scene and runs the loop (a window, or headless with a script).
#include <functional>
#include <string>

#include "platform/runtime/options.h"

namespace App {
// Returns the process exit code: 0 when the run went as asked.
int Run(const AppOptions& options, const std::string& argv0);
// What --list prints, registered by the game (the things a player can spawn): the text, or false
// and why it cannot be listed.
using Listing = std::function<bool(std::string& text, std::string& error)>;
void SetListing(Listing listing);
}  // namespace App
