#pragma once
// The list every piece of process-wide state joins (settings, caches, registries, hook tables,
// clocks), so Engine::Reset returns the whole engine and game to the state of a fresh process and
// nothing else has to remember what to clear. A file joins where its state is defined:
//
//     [[maybe_unused]] const bool kJoined = Resets::Join("physics settings", [] { Physics::ResetSettings(); });
//
// The device's own store is not process state: it outlives a restart, so it joins as Scope::Device
// and only a reset that asks for a new device (Engine::ResetDevice) empties it.
#include <functional>
#include <string>
#include <vector>

namespace Resets {
enum class Scope { Process, Device };

// Joins a reset; RunAll calls them in the order they joined. Answers true, for a static initializer.
bool Join(std::string name, std::function<void()> reset, Scope scope = Scope::Process);
// Runs every reset of the process, and those of the device too when asked.
void RunAll(bool device);
// The names joined so far, in order (for the state of the reset itself in tests).
std::vector<std::string> Names();
}  // namespace Resets
