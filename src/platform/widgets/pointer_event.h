#pragma once
// What the pointer hooks of Component hear, and the bits a component names in PointerMask().
#include "platform/base/math.h"
#include "platform/scene/object.h"

namespace PointerHooks {
enum : int {
    Down = 1 << 0,
    Up = 1 << 1,
    Click = 1 << 2,
    BeginDrag = 1 << 3,
    Drag = 1 << 4,
    EndDrag = 1 << 5,
    Enter = 1 << 6,
    Exit = 1 << 7,
    // With Drag: the drag starts at the first move, without waiting for the threshold (sliders).
    DragAtOnce = 1 << 8,
    AnyDrag = BeginDrag | Drag | EndDrag,
    Press = Down | Up | Click,
};
}

// Screen points are pixels from the top-left corner of the screen, y pointing down, as touches and
// the mouse report them.
struct PointerEvent {
    int pointerId = 0;
    Vector2 position;       // where the pointer is now
    Vector2 delta;          // movement since the previous event of this pointer
    Vector2 pressPosition;  // where it went down
    double pressTime = 0;   // unscaled time of the press
    bool pressed = false;   // the pointer is down
    bool dragging = false;  // it moved past the drag threshold while down
    bool eligibleForClick = false;
    Ref<SceneObject> hit;           // topmost widget under the pointer at this event
    Ref<SceneObject> rawPress;      // topmost widget under the pointer when it went down
    Ref<SceneObject> pointerPress;  // hears up and click of this press
    Ref<SceneObject> pointerDrag;   // hears the drag of this press
    Ref<SceneObject> pointerEnter;  // the widget the pointer is over, for enter and exit
};
