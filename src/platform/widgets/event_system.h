#pragma once
// Routes pointers to widgets: a press goes to the topmost widget with a ray-cast target under the
// pointer and bubbles up its parents to the nearest object with a component that listens (see
// PointerHooks); a click needs the press and the release on the same handler; a move past the drag
// threshold starts a drag, which takes the press away from a different handler (so a list scrolls
// instead of clicking the button under the finger).
//
// The input module feeds PointerDown/Move/Up with screen points; scripts and tests may call them
// directly. Ray casts see the layout of the last frame, as the player saw it.
#include <map>
#include <string>

#include "platform/widgets/canvas_layout.h"
#include "platform/widgets/pointer_event.h"

class Selectable;

// Components that take the scroll wheel (scroll views).
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(Vector2 delta) = 0;
};

enum class EditKey { Backspace, Submit };

// Components that take typed text while selected (text inputs).
class TextHandler {
public:
    virtual ~TextHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnEditKey(EditKey key) = 0;
};

inline constexpr int kInterfaceLayer = 5;

class EventSystem {
public:
    // Screen pixels a pressed pointer moves before it drags.
    static inline float dragThreshold = 10;

    static void PointerDown(int pointerId, Vector2 screen);
    static void PointerMove(int pointerId, Vector2 screen);
    static void PointerUp(int pointerId, Vector2 screen);
    // Wheel steps: y > 0 scrolls content down (towards its top), as a wheel turned away.
    static void Scroll(Vector2 screen, Vector2 delta);
    // Typed text and editing keys go to the selected control.
    static void TextInput(const std::string& utf8);
    static void PressEditKey(EditKey key);

    // Any ray-cast hit under the point on the interface layer.
    static bool IsPointerOverUI(Vector2 screen);
    // The same for the first pointer that is down, else the last pointer position seen.
    static bool IsPointerOverUI();
    // Topmost widget object under a screen point, or null.
    static SceneObject* TopmostAt(Vector2 screen);

    // The pointer's state while it is down; null otherwise.
    static const PointerEvent* Pointer(int pointerId);
    // A pointer is down whose drag would go to obj (a scroll view stops gliding under a finger).
    static bool HeldForDrag(const SceneObject* obj);
    // Seconds of unscaled time the pointer has been down; 0 when it is up.
    static float HeldSeconds(int pointerId);

    // The control that takes typed text; selecting another tells the old one first.
    static Selectable* selected();
    static void SetSelected(Selectable* s);

    // Forgets every pointer and the selection (tests, scene loads).
    static void Reset();

    // The first object from `start` up with a component listening to `kind`, or null.
    static SceneObject* FindHandler(int kind, SceneObject* start);
    // Calls the hook `kind` on the listening components of this object; false when none listens.
    static bool ExecuteOn(int kind, SceneObject* obj, const PointerEvent& ev);
};
