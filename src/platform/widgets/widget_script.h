#pragma once
// What headless scripts and tests do to widgets by name or path ("Popup/Panel/Ok", or just "Ok"):
// each acts through the event system at the widget's centre as a finger would, after laying the
// canvases out, so a widget covered by another (a modal popup) is not pressed. Each returns false
// with the reason in `error` when it cannot act.
#include <string>

#include "platform/base/math.h"
#include "platform/scene/reflect.h"

namespace Widgets {
// The pointer id scripts press with, apart from real fingers.
inline constexpr int kScriptPointer = 1000;

// An active widget (an object with a rectangle under a canvas) by name or path; null when none.
SceneObject* FindShown(const std::string& nameOrPath);
// Press and release at the centre (a click).
bool Press(const std::string& path, std::string* error = nullptr);
// Press and keep holding until Release (frames may pass between, for press-and-hold controls).
bool PressDown(const std::string& path, std::string* error = nullptr);
bool Release(std::string* error = nullptr);
// Press at the centre, move by `by` screen pixels in `steps` even moves, release.
bool Drag(const std::string& path, Vector2 by, int steps = 8, std::string* error = nullptr);
// Select a text input, type the text, press Return (its end-edit event fires).
bool TypeInto(const std::string& path, const std::string& text, std::string* error = nullptr);
// Move a slider to a value (clamped to its range) as a finger on it would: its listeners hear it.
bool Slide(const std::string& path, float value, std::string* error = nullptr);
// Open a dropdown and press the option with this text.
bool Choose(const std::string& path, const std::string& option, std::string* error = nullptr);
// Every shown widget, in drawing order: its path, kinds, screen rectangle, text and value.
Json DumpShown();
}  // namespace Widgets
