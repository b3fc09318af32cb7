#pragma once
// Scripted input for headless runs and tests: a queue of timed actions, played one after another as
// a player with a mouse would (a pointer action holds the left button, so it is the mouse's touch),
// through the same queue as real events. Positions are screen pixels, y down.
//
//   Input::Script::Tap({120, 300});                      // Began, then Ended in the next frame
//   Input::Script::Drag({100, 100}, {300, 100}, 0.5f);   // Began, Moved each frame, Ended
//   Input::Script::Wait(1);
//   Input::Script::Key("Escape");
//
// Time runs on the frame's unscaled step. An action starts in the frame after the previous one
// sent its last event; a wait sends nothing, so what follows it starts in the frame the wait ends.
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace Input {
class Script {
public:
    // Press and release at one point.
    static void Tap(Vector2 at);
    // Press at `at`, stay still for `duration` seconds, release.
    static void Hold(Vector2 at, float duration);
    // Press at `from`, move evenly to `to` over `duration` seconds, release there.
    static void Drag(Vector2 from, Vector2 to, float duration);
    // Press at the first point, follow the line through the others at an even speed, release at the last.
    static void Stroke(std::vector<Vector2> points, float duration);
    // Move the mouse without pressing.
    static void MoveTo(Vector2 at);
    // Press a key, hold it `hold` seconds (at least one frame), release it.
    static void Key(const std::string& name, float hold = 0);
    static void Scroll(Vector2 delta);
    static void Wait(float seconds);

    static void Clear();
    // Nothing running or queued.
    static bool Idle();
    // One frame of `dt` seconds (the input system calls it before reading the queue).
    static void Advance(float dt);
};
}  // namespace Input
