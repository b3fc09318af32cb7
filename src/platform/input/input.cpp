/*
 * Turns SDL events into input that holds still for a whole frame. HandleEvent and the Queue
 * functions only append to pending lists in the shared State; AdvanceFrame, run by InputSystem as
 * a frame begins, moves them into the visible values that the getters read. The mouse and each
 * finger are Tracks with the same life from Began to Ended or Canceled, so a mouse press also
 * shows up as a touch. Other buttons and keys go through Button, which spreads quick changes over
 * several frames.
 */
#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "platform/base/resets.h"
#include "platform/input/input_script.h"
#include "platform/time/loop.h"
#include "platform/time/time.h"

namespace {

enum class RawKind { Down, Move, Up, Cancel };
struct Raw {
    RawKind kind;
    Vector2 pos;
};

// One pointer from down to up: a finger, or the mouse with its left button.
struct Track {
    std::deque<Raw> pending;
    // Stays true through the frame that shows Ended or Canceled; Retire clears it at the start of
    // the next.
    bool alive = false;
    long order = 0;  // when it began, for the order of touches
    Touch touch;
    Vector2 last;  // newest known position, also while up (the mouse hovering)

    bool over() const { return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled; }
    Vector2 newest() const { return pending.empty() ? last : pending.back().pos; }
};

// A key or a mouse button: at most one change shows per frame, so a press and release between two
// frames is still seen as a press, then a release.
struct Button {
    std::deque<bool> pending;
    bool held = false, down = false, up = false;
    void Advance() {
        down = up = false;
        while (!pending.empty()) {
            bool v = pending.front();
            pending.pop_front();
            // Entries that repeat the current state are skipped without using up a frame. From
            // released, a queue of down, down, up shows a press in one frame and a release in the
            // next.
            if (v != held) {
                held = v;
                (v ? down : up) = true;
                return;
            }
        }
    }
};

struct State {
    Track mouse;
    // Keyed by touch device and finger, so equal finger numbers on two devices stay apart.
    std::map<std::pair<int64_t, int64_t>, Track> fingers;
    std::vector<Touch> touches;  // this frame's, in order of beginning
    Button buttons[3];           // left (unused: the mouse track), right, middle
    std::map<std::string, Button> keys;
    Vector2 wheelPending, wheel;
    std::string textPending, text;
    int screenW = 0, screenH = 0;
    long nextOrder = 0;
};

State& S() {
    static State s;
    return s;
}

std::string KeyName(std::string name) {
    // Queueing and lookup both pass through here, so "Escape" and "escape" are one key. The cast
    // is needed because tolower is undefined for negative chars.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Picks the lowest number no live touch holds: with 0 and 2 in use, the next touch gets 1.
int FreeFingerId(const State& s) {
    std::vector<int> used;
    auto note = [&](const Track& t) {
        if (t.alive) used.push_back(t.touch.fingerId);
    };
    note(s.mouse);
    for (auto& [k, t] : s.fingers) note(t);
    int id = 0;
    while (std::find(used.begin(), used.end(), id) != used.end()) id++;
    return id;
}

// Lets go of a touch whose last frame was the previous one.
void Retire(Track& t) {
    if (t.alive && t.over()) t.alive = false;
}

void Step(Track& t, State& s) {
    if (!t.alive) {
        // While the pointer is up, moves only update the hover position, and a stray Up or Cancel,
        // such as one from QueueCancelAll, is dropped.
        while (!t.pending.empty() && t.pending.front().kind != RawKind::Down) {
            t.last = t.pending.front().pos;
            t.pending.pop_front();
        }
        if (t.pending.empty()) return;
        Vector2 at = t.pending.front().pos;
        t.pending.pop_front();
        t.touch = Touch{FreeFingerId(s), at, {}, TouchPhase::Began};
        t.alive = true;
        t.order = s.nextOrder++;
        t.last = at;
        // Began takes a frame of its own; moves or an Up queued behind it wait for the next frame,
        // so even the quickest tap is seen to begin.
        return;
    }
    Vector2 prev = t.touch.position, pos = prev;
    // Merges the queued moves up to the next end into one step: from 10 through 12 and 15 to 20
    // gives a single delta of 10.
    while (!t.pending.empty() && t.pending.front().kind != RawKind::Up && t.pending.front().kind != RawKind::Cancel) {
        pos = t.pending.front().pos;
        t.pending.pop_front();
    }
    TouchPhase phase = pos == prev ? TouchPhase::Stationary : TouchPhase::Moved;
    // An end shows in a frame of its own unless the touch did not move before it.
    if (phase == TouchPhase::Stationary && !t.pending.empty()) {
        // The end brings its own position, so an Ended touch can still have a non-zero delta.
        pos = t.pending.front().pos;
        phase = t.pending.front().kind == RawKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        t.pending.pop_front();
    }
    t.touch.phase = phase;
    t.touch.deltaPosition = pos - prev;
    t.touch.position = pos;
    t.last = pos;
}

class InputSystem : public EngineSystem {
public:
    void OnFrameBegin() override { Input::AdvanceFrame(); }
};

void QueueFinger(const SDL_TouchFingerEvent& f, RawKind kind) {
    if (f.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse: the mouse track has it
    State& s = S();
    float w = float(s.screenW), h = float(s.screenH);
    // SDL gives finger positions as fractions from 0 to 1, which need a size to become pixels.
    // Before SetScreenSize the event's window supplies it; with no window either, the size of 1
    // leaves them as fractions.
    if (s.screenW <= 0 || s.screenH <= 0) {
        int ww = 1, wh = 1;
        if (SDL_Window* win = SDL_GetWindowFromID(f.windowID)) SDL_GetWindowSize(win, &ww, &wh);
        w = float(ww);
        h = float(wh);
    }
    Input::Install();
    s.fingers[{f.touchId, f.fingerId}].pending.push_back({kind, {f.x * w, f.y * h}});
}

int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

namespace Input {

void Install() {
    // Static, so the pointer handed to the engine stays valid until the program ends. The Queue
    // functions for moves, buttons, wheel, keys and text call this each time, so the same pointer
    // is added repeatedly.
    static InputSystem system;
    Engine::Get().AddSystem(&system);
}

void Reset() {
    // The screen size describes the window, not input, so it survives the reset; without it
    // fingers would fall back to the window's size. Everything pending or held is dropped without
    // showing a release.
    int w = S().screenW, h = S().screenH;
    S() = State{};
    S().screenW = w;
    S().screenH = h;
    Script::Clear();
}

void SetScreenSize(int width, int height) {
    S().screenW = width;
    S().screenH = height;
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. The finger tracks already have those, so
            // taking them here would count each touch twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID) QueueMouseMove({float(e.motion.x), float(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                if (int b = ButtonIndex(e.button.button); b >= 0)
                    QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, {float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                // SDL reverses the values when the system scrolls in the flipped direction;
                // multiplying by -1 brings them back.
                float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                QueueWheel(Vector2{e.wheel.preciseX, e.wheel.preciseY} * sign);
            }
            break;
        case SDL_FINGERDOWN: QueueFinger(e.tfinger, RawKind::Down); break;
        case SDL_FINGERMOTION: QueueFinger(e.tfinger, RawKind::Move); break;
        case SDL_FINGERUP: QueueFinger(e.tfinger, RawKind::Up); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            SDL_Keycode k = e.key.keysym.sym;
            // Android's back button arrives as SDLK_AC_BACK and is treated as Escape.
            std::string name = k == SDLK_AC_BACK ? "Escape" : SDL_GetKeyName(k);
            if (!name.empty()) QueueKey(name, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT: QueueText(e.text.text); break;
        case SDL_WINDOWEVENT:
            // Releases made while another window has the focus may not arrive here, so held input
            // is let go now instead of sticking.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) QueueCancelAll();
            break;
        default: break;
    }
}

void QueueMouseMove(Vector2 position) {
    Install();
    S().mouse.pending.push_back({RawKind::Move, position});
}

void QueueMouseButton(int button, bool down, Vector2 position) {
    Install();
    // The left button drives the mouse track, which needs the position; right and middle keep only
    // their state, and other numbers are ignored.
    if (button == 0) S().mouse.pending.push_back({down ? RawKind::Down : RawKind::Up, position});
    else if (button > 0 && button < 3) S().buttons[button].pending.push_back(down);
}

void QueueWheel(Vector2 delta) {
    Install();
    S().wheelPending += delta;
}

void QueueKey(const std::string& name, bool down) {
    Install();
    S().keys[KeyName(name)].pending.push_back(down);
}

void QueueText(const std::string& text) {
    Install();
    S().textPending += text;
}

void QueueCancelAll() {
    State& s = S();
    // Appended rather than replacing the queue, so a press not yet shown still begins before it is
    // cancelled. Using the newest queued position keeps the cancel from making the pointer jump.
    auto cancel = [](Track& t) { t.pending.push_back({RawKind::Cancel, t.newest()}); };
    cancel(s.mouse);
    for (auto& [k, t] : s.fingers) cancel(t);
    // For a button that is already up this changes nothing, as Advance skips entries equal to the
    // held state.
    for (auto& b : s.buttons) b.pending.push_back(false);
    for (auto& [k, b] : s.keys) b.pending.push_back(false);
}

void AdvanceFrame() {
    State& s = S();
    // Runs before any queue is read, so input it queues can show in this same frame.
    Script::Advance(Time::unscaledDeltaTime);
    // All ended touches go first, so their numbers are free for touches beginning now.
    Retire(s.mouse);
    for (auto& [k, t] : s.fingers) Retire(t);
    std::vector<const Track*> alive;
    Step(s.mouse, s);
    if (s.mouse.alive) alive.push_back(&s.mouse);
    for (auto it = s.fingers.begin(); it != s.fingers.end();) {
        Step(it->second, s);
        // A finger with no live touch and nothing queued is forgotten, which keeps the map from
        // growing as SDL hands out new finger ids. erase returns the next entry, so the loop must
        // not advance again.
        if (!it->second.alive && it->second.pending.empty()) {
            it = s.fingers.erase(it);
            continue;
        }
        if (it->second.alive) alive.push_back(&it->second);
        ++it;
    }
    // The map is ordered by device and finger id, so sorting by start is what puts the oldest
    // touch at index 0.
    std::sort(alive.begin(), alive.end(), [](const Track* a, const Track* b) { return a->order < b->order; });
    s.touches.clear();
    for (const Track* t : alive) s.touches.push_back(t->touch);
    for (auto& b : s.buttons) b.Advance();
    for (auto& [k, b] : s.keys) b.Advance();
    // Movement gathered since the last frame shows for one frame, then returns to zero unless more
    // arrives.
    s.wheel = s.wheelPending;
    s.wheelPending = {};
    s.text = std::move(s.textPending);
    // A moved-from string has unspecified contents, so it is cleared before new text is added.
    s.textPending.clear();
}

std::vector<std::string> KeysDown() {
    std::vector<std::string> out;
    for (const auto& [name, key] : S().keys)
        if (key.down) out.push_back(name);
    return out;
}

int touchCount() { return int(S().touches.size()); }

Touch GetTouch(int index) {
    const auto& t = S().touches;
    if (index >= 0 && size_t(index) < t.size()) return t[size_t(index)];
    Touch none;
    // An index out of range gives a Canceled touch, so a caller that checks the phase does not
    // take it for a live one.
    none.phase = TouchPhase::Canceled;
    return none;
}

bool GetMouseButton(int button) {
    // Excludes the frame of the end, to match Button, whose held is already false in the frame
    // that shows up.
    if (button == 0) return S().mouse.alive && !S().mouse.over();
    return button > 0 && button < 3 && S().buttons[button].held;
}

bool GetMouseButtonDown(int button) {
    if (button == 0) return S().mouse.alive && S().mouse.touch.phase == TouchPhase::Began;
    return button > 0 && button < 3 && S().buttons[button].down;
}

bool GetMouseButtonUp(int button) {
    if (button == 0) return S().mouse.alive && S().mouse.over();
    return button > 0 && button < 3 && S().buttons[button].up;
}

// Follows the mouse while hovering too, since Step updates it with no button down.
Vector2 mousePosition() { return S().mouse.last; }
Vector2 mouseScrollDelta() { return S().wheel; }

namespace {
const Button* FindKey(const std::string& name) {
    // Uses find rather than the index operator, so asking about a key that has had no event adds
    // no entry.
    auto it = S().keys.find(KeyName(name));
    return it == S().keys.end() ? nullptr : &it->second;
}
}  // namespace

bool GetKey(const std::string& name) {
    auto* b = FindKey(name);
    return b && b->held;
}
bool GetKeyDown(const std::string& name) {
    auto* b = FindKey(name);
    return b && b->down;
}
bool GetKeyUp(const std::string& name) {
    auto* b = FindKey(name);
    return b && b->up;
}

// Refers to the shared text, which the next AdvanceFrame replaces; copy it to keep it longer.
const std::string& inputString() { return S().text; }

}  // namespace Input

namespace {
[[maybe_unused]] const bool kResetJoined = Resets::Join("input state and script", [] { Input::Reset(); });
}  // namespace
