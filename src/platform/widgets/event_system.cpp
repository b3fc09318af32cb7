/*
 * Turns pointer presses, moves and releases into hook calls on scene objects, and sends wheel,
 * text and edit keys to their handlers. PointerDown creates an entry per pointer id that remembers
 * the press handler and the drag handler; PointerMove updates hover and may start a drag;
 * PointerUp removes the entry and sends up, click, end of drag and exit in that order. Hooks can
 * call back into these functions or destroy objects, so objects are held by Ref and entries are
 * looked up again after some calls. The pointer map, the selection and the last position are
 * shared by all functions and cleared by Reset.
 */
#include "platform/widgets/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/base/resets.h"
#include "platform/time/time.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/selectable.h"

namespace {
std::map<int, PointerEvent>& Pointers() {
    static std::map<int, PointerEvent> p;
    return p;
}
Ref<Selectable>& Selected() {
    static Ref<Selectable> s;
    return s;
}
Vector2 g_lastPosition{-1, -1};

// A kind may combine several bits; one bit in common is enough.
bool Listens(const Component* c, int kind) { return c->isActiveAndEnabled() && (c->PointerMask() & kind); }

void Call(Component* c, int kind, const PointerEvent& e) {
    switch (kind) {
        case PointerHooks::Down: c->OnPointerDown(e); break;
        case PointerHooks::Up: c->OnPointerUp(e); break;
        case PointerHooks::Click: c->OnPointerClick(e); break;
        case PointerHooks::BeginDrag: c->OnBeginDrag(e); break;
        case PointerHooks::Drag: c->OnDrag(e); break;
        case PointerHooks::EndDrag: c->OnEndDrag(e); break;
        case PointerHooks::Enter: c->OnPointerEnter(e); break;
        case PointerHooks::Exit: c->OnPointerExit(e); break;
        default: break;
    }
}

// The object itself first, then its parents up to the root; empty for null.
std::vector<SceneObject*> Chain(SceneObject* o) {
    std::vector<SceneObject*> out;
    for (Transform* t = o ? o->transform() : nullptr; t; t = t->parent()) out.push_back(t->gameObject());
    return out;
}

// Exit to the objects the pointer left, enter to those it reached, up to their common parent.
void MoveOver(PointerEvent& e, SceneObject* now) {
    SceneObject* before = e.pointerEnter.Get();
    if (before == now) return;
    std::vector<SceneObject*> oldChain = Chain(before), newChain = Chain(now);
    auto contains = [](const std::vector<SceneObject*>& v, SceneObject* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    // Both lists are complete before the first hook runs, and as Refs they let the loops skip
    // objects that an earlier hook destroyed. Going from button A to button B on one panel gives
    // exit on A and enter on B, while the panel hears nothing.
    std::vector<Ref<SceneObject>> exits, enters;
    for (SceneObject* o : oldChain)
        if (!contains(newChain, o)) exits.emplace_back(o);
    for (SceneObject* o : newChain)
        if (!contains(oldChain, o)) enters.emplace_back(o);
    // Stored before the hooks run, so a nested move compares with the new object and does not
    // repeat these calls.
    e.pointerEnter.Reset(now);
    for (auto& o : exits)
        if (o) EventSystem::ExecuteOn(PointerHooks::Exit, o.Get(), e);
    for (auto& o : enters)
        if (o) EventSystem::ExecuteOn(PointerHooks::Enter, o.Get(), e);
}

bool HasDragAtOnce(SceneObject* o) {
    for (auto& c : o->components())
        if (Listens(c.get(), PointerHooks::DragAtOnce)) return true;
    return false;
}

// Clears the selection unless the nearest active Selectable at or above the hit is the selected
// one. A press on a label inside the selected control keeps it; a press on empty space drops it.
void DeselectUnless(SceneObject* hit) {
    Selectable* s = Selected().Get();
    if (!s) return;
    Selectable* pressed = nullptr;
    for (Transform* t = hit ? hit->transform() : nullptr; t && !pressed; t = t->parent())
        for (auto* c : t->gameObject()->GetComponents<Selectable>())
            if (c->isActiveAndEnabled()) {
                pressed = c;
                break;
            }
    if (pressed != s) EventSystem::SetSelected(nullptr);
}
}  // namespace

SceneObject* EventSystem::FindHandler(int kind, SceneObject* start) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (Listens(c.get(), kind)) return t->gameObject();
    return nullptr;
}

bool EventSystem::ExecuteOn(int kind, SceneObject* obj, const PointerEvent& ev) {
    if (!obj) return false;
    // Refs: a hook may destroy components or the object itself.
    std::vector<Ref<Component>> listeners;
    // The listeners are fixed before the first call, so a component added by a hook does not hear
    // this event.
    for (auto& c : obj->components())
        if (Listens(c.get(), kind)) listeners.emplace_back(c.get());
    for (auto& c : listeners)
        if (c) Call(c.Get(), kind, ev);
    return !listeners.empty();
}

SceneObject* EventSystem::TopmostAt(Vector2 screen) {
    auto hits = Canvas::Raycast(screen, false);
    return hits.empty() ? nullptr : hits.front().object;
}

void EventSystem::PointerDown(int id, Vector2 screen) {
    // An id that is still down is released first at its last position, so the old press and drag
    // get their closing hooks.
    if (Pointers().count(id)) PointerUp(id, Pointers()[id].position);
    g_lastPosition = screen;
    PointerEvent& e = Pointers()[id];
    e = PointerEvent{};
    e.pointerId = id;
    e.position = e.pressPosition = screen;
    e.pressTime = Time::unscaledTime;
    e.pressed = true;
    e.eligibleForClick = true;
    SceneObject* hit = TopmostAt(screen);
    e.hit.Reset(hit);
    e.rawPress.Reset(hit);
    MoveOver(e, hit);
    // Comes before the down hook, so a control that selects itself in that hook stays selected.
    DeselectUnless(hit);
    SceneObject* press = FindHandler(PointerHooks::Down, hit);
    if (press) {
        e.pointerPress.Reset(press);
        ExecuteOn(PointerHooks::Down, press, e);
    } else {
        // With no listener for the press, the click handler is remembered instead, as PointerUp
        // compares it with the handler under the release.
        e.pointerPress.Reset(FindHandler(PointerHooks::Click, hit));
    }
    // A down hook may have released or replaced this pointer.
    auto it = Pointers().find(id);
    if (it != Pointers().end()) it->second.pointerDrag.Reset(FindHandler(PointerHooks::AnyDrag, hit));
}

void EventSystem::PointerMove(int id, Vector2 screen) {
    g_lastPosition = screen;
    auto it = Pointers().find(id);
    if (it == Pointers().end()) return;
    PointerEvent& e = it->second;
    e.delta = screen - e.position;
    e.position = screen;
    SceneObject* hit = TopmostAt(screen);
    e.hit.Reset(hit);
    MoveOver(e, hit);
    SceneObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    if (!e.dragging) {
        float threshold = HasDragAtOnce(drag) ? 0 : dragThreshold;
        // The distance counts from the press, not from the last move: with a threshold of 10,
        // three moves of 4 in one line start the drag at the third (12). A zero threshold still
        // needs some movement.
        if ((screen - e.pressPosition).Magnitude() < threshold || (threshold == 0 && e.delta == Vector2{})) return;
        e.dragging = true;
        ExecuteOn(PointerHooks::BeginDrag, drag, e);
        // The drag takes the press from another handler: no click for the button under the finger.
        SceneObject* press = e.pointerPress.Get();
        if (press && press != drag) {
            ExecuteOn(PointerHooks::Up, press, e);
            e.eligibleForClick = false;
            e.pointerPress.Reset();
        }
    }
    // The move that starts a drag sends the first drag hook too, right after the begin hook, with
    // the delta of this move alone.
    if (e.delta != Vector2{}) ExecuteOn(PointerHooks::Drag, drag, e);
}

void EventSystem::PointerUp(int id, Vector2 screen) {
    g_lastPosition = screen;
    auto it = Pointers().find(id);
    if (it == Pointers().end()) return;
    // A release away from the last known point counts as a move first, so hover and drag catch up
    // and a quick swipe can still become a drag.
    if (it->second.position != screen) PointerMove(id, screen);
    it = Pointers().find(id);
    if (it == Pointers().end()) return;
    // Copied and removed before the release hooks, which therefore see the pointer as up and may
    // press it again under the same id.
    PointerEvent e = it->second;
    Pointers().erase(it);
    e.pressed = false;
    e.delta = {};
    SceneObject* hit = TopmostAt(screen);
    e.hit.Reset(hit);
    SceneObject* press = e.pointerPress.Get();
    if (press) ExecuteOn(PointerHooks::Up, press, e);
    // A drag handled by the press handler itself leaves the click eligible, so such an object can
    // get both click and end of drag.
    if (press && e.eligibleForClick && FindHandler(PointerHooks::Click, hit) == press)
        ExecuteOn(PointerHooks::Click, press, e);
    if (e.dragging && e.pointerDrag) ExecuteOn(PointerHooks::EndDrag, e.pointerDrag.Get(), e);
    // A lifted finger is over nothing.
    MoveOver(e, nullptr);
}

void EventSystem::Scroll(Vector2 screen, Vector2 delta) {
    SceneObject* hit = TopmostAt(screen);
    // The nearest active handler takes the whole step, so an inner scroll view keeps it from an
    // outer one.
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* s = dynamic_cast<ScrollHandler*>(c.get()); s && c->isActiveAndEnabled()) {
                s->OnScroll(delta);
                return;
            }
}

void EventSystem::TextInput(const std::string& utf8) {
    // The cast gives null both for no selection and for a control that takes no text; either way
    // the input is dropped.
    if (auto* h = dynamic_cast<TextHandler*>(selected())) h->OnTextInput(utf8);
}

void EventSystem::PressEditKey(EditKey key) {
    if (auto* h = dynamic_cast<TextHandler*>(selected())) h->OnEditKey(key);
}

bool EventSystem::IsPointerOverUI(Vector2 screen) {
    // Goes through all hits, since the topmost one may be on another layer with an interface
    // object beneath it.
    for (const RaycastHit& h : Canvas::Raycast(screen, true))
        if (h.object->layer() == kInterfaceLayer) return true;
    return false;
}

bool EventSystem::IsPointerOverUI() {
    for (auto& [id, e] : Pointers())
        if (e.pressed) return IsPointerOverUI(e.position);
    return IsPointerOverUI(g_lastPosition);
}

const PointerEvent* EventSystem::Pointer(int id) {
    auto it = Pointers().find(id);
    return it == Pointers().end() ? nullptr : &it->second;
}

bool EventSystem::HeldForDrag(const SceneObject* obj) {
    // True from the press on, before the threshold is passed, because the drag handler is chosen
    // in PointerDown.
    for (auto& [id, e] : Pointers())
        if (e.pressed && e.pointerDrag.Get() == obj) return true;
    return false;
}

float EventSystem::HeldSeconds(int id) {
    const PointerEvent* e = Pointer(id);
    return e ? float(Time::unscaledTime - e->pressTime) : 0.f;
}

Selectable* EventSystem::selected() { return Selected().Get(); }

void EventSystem::SetSelected(Selectable* s) {
    Selectable* old = Selected().Get();
    if (old == s) return;
    Selected().Reset(s);
    if (old) old->OnDeselect();
    // The deselect hook may have changed the selection again; then s is no longer selected and is
    // not told.
    if (s && Selected().Get() == s) s->OnSelect();
}

void EventSystem::Reset() {
    Pointers().clear();
    Selected().Reset();
    g_lastPosition = {-1, -1};
}

namespace {
// Exists for its initializer, which registers Reset during static initialization.
[[maybe_unused]] const bool kResetJoined = Resets::Join("pointer and selection", [] { EventSystem::Reset(); });
}  // namespace
