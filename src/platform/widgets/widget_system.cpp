/*
 * Connects the widgets to the engine loop. At frame begin it turns the frame's touches, wheel and
 * keys into event system calls, at frame end it lays out the canvases, and the render overlay
 * later builds and submits the draw list. Install and Uninstall act on the single instance, and a
 * flag makes repeated calls harmless.
 */
#include "platform/widgets/widget_system.h"

#include "platform/input/input.h"
#include "platform/render/draw.h"
#include "platform/render/font.h"
#include "platform/render/render_system.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/event_system.h"
#include "platform/time/frame_profile.h"

WidgetSystem& WidgetSystem::Get() {
    static WidgetSystem s;
    return s;
}

void WidgetSystem::Install() {
    WidgetSystem& s = Get();
    if (s.installed_) return;
    s.installed_ = true;
    // Input first in the frame, so this system reads the touches of this frame.
    Input::Install();
    Engine::Get().AddSystem(&s);
    RenderSystem::Install();
    // The returned handle is kept because Uninstall needs it to take the overlay away.
    s.overlay_ = RenderSystem::Get().AddOverlay(kOverlayOrder, [] { Get().Draw(); });
    Font::Default();
}

void WidgetSystem::Uninstall() {
    WidgetSystem& s = Get();
    if (!s.installed_) return;
    s.installed_ = false;
    Engine::Get().RemoveSystem(&s);
    RenderSystem::Get().RemoveOverlay(s.overlay_);
}

void WidgetSystem::OnFrameBegin() {
    FrameProfile::Scope timed(FramePart::Interface);
    for (int i = 0; i < Input::touchCount(); i++) {
        Touch t = Input::GetTouch(i);
        switch (t.phase) {
            case TouchPhase::Began: EventSystem::PointerDown(t.fingerId, t.position); break;
            case TouchPhase::Moved: EventSystem::PointerMove(t.fingerId, t.position); break;
            case TouchPhase::Ended:
            // A cancelled touch also lifts the pointer, so no widget is left held by a finger that
            // is gone.
            case TouchPhase::Canceled: EventSystem::PointerUp(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
        }
    }
    Vector2 wheel = Input::mouseScrollDelta();
    if (wheel != Vector2{}) EventSystem::Scroll(Input::mousePosition(), wheel);
    // Text goes before the edit keys, so letters typed in the same frame as Return are delivered
    // before the submit.
    if (!Input::inputString().empty()) EventSystem::TextInput(Input::inputString());
    if (Input::GetKeyDown("Backspace")) EventSystem::PressEditKey(EditKey::Backspace);
    if (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter")) EventSystem::PressEditKey(EditKey::Submit);
}

void WidgetSystem::OnFrameEnd() {
    FrameProfile::Scope timed(FramePart::Interface);
    Canvas::ForceUpdateCanvases();
}

void WidgetSystem::Draw() {
    FrameProfile::Scope timed(FramePart::Interface);
    // Cleared at the start of a draw and not after it, so drawList() can still be read between
    // frames.
    list_.Clear();
    Canvas::BuildDrawList(list_);
    list_.Submit();
    Draw::Flush();  // its pixels count as the interface's time
}
