#pragma once
// Touches, mouse and keys as the game and the widgets read them, once per frame.
//
// Positions are screen pixels of the drawing surface with the origin at the top-left corner and y
// growing downwards (as SDL reports them); the camera's screen <-> world conversion takes them so.
//
// Feeding: the runner pumps SDL events and hands each to HandleEvent; headless runs queue scripted
// actions (input_script.h). Both only queue; the input system (Install) turns the queue into state
// at the start of every frame, before anything reads it, so every reader in a frame sees the same.
//
// Touches: each finger on the screen, and the mouse while its left button is held, is one touch.
// A touch shows Began in exactly its first frame and Ended (or Canceled) in exactly its last; in
// between each frame shows Moved when it moved since the last frame, else Stationary. A touch that
// went down and up between two frames still shows Began, then Ended in the next frame. Touches are
// ordered by when they began: GetTouch(0) is the oldest one down.
// Phases advance per frame: a reader in FixedUpdate sees a phase in every fixed step of that frame,
// or not at all in a frame without a fixed step.
//
// Keys are named as SDL names them ("Escape", "Space", "Return", "A", "Left"), any case. The device's
// back action counts as "Escape".
#include <string>
#include <vector>

#include "platform/base/math.h"

union SDL_Event;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;  // the lowest number not held by another touch when it began; the mouse's is 0 when free
    Vector2 position;
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

namespace Input {
// Adds the input system to the engine loop (idempotent; feeding calls it too). The runner calls it
// before adding other systems, so input comes first in a frame.
void Install();
// Forgets every touch, key, queued event and script; the screen size stays (tests start here).
void Reset();
void HandleEvent(const SDL_Event& e);
// Size of the drawing surface, to place fingers (SDL reports them as fractions of it). Until set,
// the size of the finger's window is used.
void SetScreenSize(int width, int height);

int touchCount();
// The i-th touch in order of beginning; a Canceled touch at (0, 0) when there is none.
Touch GetTouch(int index);

// Buttons: 0 left, 1 right, 2 middle. The left button is the mouse's touch.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);  // pressed in this frame
bool GetMouseButtonUp(int button);    // released in this frame
Vector2 mousePosition();
// Wheel turns in this frame: y > 0 away from the player, x > 0 to the right.
Vector2 mouseScrollDelta();

bool GetKey(const std::string& name);
bool GetKeyDown(const std::string& name);
bool GetKeyUp(const std::string& name);
// Text typed in this frame (for text fields).
const std::string& inputString();
// The keys pressed in this frame, by name (for recording a session).
std::vector<std::string> KeysDown();

// ---- the feeding side, shared by SDL events and scripts (positions in screen pixels) ----
void QueueMouseMove(Vector2 position);
void QueueMouseButton(int button, bool down, Vector2 position);
void QueueWheel(Vector2 delta);
void QueueKey(const std::string& name, bool down);
void QueueText(const std::string& text);
// Every touch ends as Canceled and every held key and button is let go (focus lost).
void QueueCancelAll();
// The frame step the input system runs at the start of each frame.
void AdvanceFrame();
}  // namespace Input
