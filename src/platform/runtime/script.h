#pragma once
// Headless scripts: one command a line, '#' at the start of a word starts a comment (but not
// when a digit follows it, as in "#3"), arguments split on spaces
// (double quotes keep spaces). Screen points are pixels from the top-left corner.
//
//   wait S                     let S seconds of game time pass
//   frames N                   let N frames pass
//   tap X Y                    one touch down and up at a screen point
//   tap-world X Y              the same at a world point (through the main camera)
//   hold X Y S                 press at a screen point for S seconds
//   drag X1 Y1 X2 Y2 [S]       press, move in a straight line over S seconds (0.3), release
//   stroke S X1 Y1 X2 Y2 ...   press, follow the points over S seconds, release
//   key NAME                   a key press (Escape is the device's back action)
//   press PATH                 click the shown widget with this name or path
//   type PATH TEXT             type TEXT into the shown text input with this name or path
//   spawn TEMPLATE X Y [ANGLE] instantiate a template at a world point
//   call Type.Method [ARG]     call a method on the live component of that type (ARG is JSON)
//   call TARGET Type.Method [ARG]  the same on an object the game names (TARGET: a registered
//                              prefix and index, such as "#3")
//   screenshot PATH            save the frame as PNG
//   dump PATH                  write the state dump
//   log TEXT                   write a line to the log
//   camera X Y SIZE            centre the main camera on a world point, SIZE world units half-height
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ScriptCommand {
    std::string verb;
    std::vector<std::string> args;
    // The checked value of each numeric argument (0 for the others), filled by ParseScript.
    std::vector<float> numbers;
    int line = 0;
    float Num(size_t i) const { return numbers[i]; }
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

// A command the game adds to the scripts (the engine's own verbs are above): its argument shape,
// checked when the script is parsed, and what it does (false and a reason when it fails).
struct ScriptVerb {
    size_t minArgs = 0, maxArgs = 0;        // maxArgs 0: unbounded
    size_t numericFrom = 0, numericTo = 0;  // args in [from, to) must be numbers
    std::function<bool(const ScriptCommand&, std::string& error)> run;
};
// Registers a game verb before scripts are parsed (at start-up); an engine verb cannot be replaced.
void RegisterScriptVerb(const std::string& verb, ScriptVerb v);
const ScriptVerb* FindScriptVerb(const std::string& verb);

// Parses and checks argument counts and numbers (finite and in range); on error returns nullopt and "file:line: why".
std::optional<Script> ParseScript(const std::string& text, const std::string& file, std::string& error);
