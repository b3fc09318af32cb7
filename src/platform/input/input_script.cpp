/*
 * Plays scripted actions in the order they were added, turning them into queued input events frame
 * by frame. The Script calls append to one shared queue, and Advance runs the action at its front
 * until it is done, with the progress kept in the action itself. Once an action has sent events,
 * the frame's work ends; a finished wait lets the next action start in the same frame.
 */
#include "platform/input/input_script.h"

#include <deque>

#include "platform/input/input.h"

namespace {

enum class Kind { Pointer, Move, Key, Scroll, Wait };

struct Action {
    Kind kind;
    std::vector<Vector2> points;  // pointer path, or the move's target
    float duration = 0;
    std::string key;
    Vector2 delta;
    float elapsed = 0;
    int frames = 0;
};

std::deque<Action>& Queue() {
    static std::deque<Action> q;
    return q;
}

// Frame steps add up with rounding; an action this close to its end is at its end.
bool Finished(const Action& a) { return a.elapsed + 1e-4f >= a.duration; }

// The point at share u of the path's length.
Vector2 Along(const std::vector<Vector2>& pts, float u) {
    // The wanted length is used up segment by segment: for (0, 0), (10, 0), (10, 30) at 0.5 it is
    // 20 of 40, then 10 after the first segment, which gives (10, 10).
    float total = 0;
    for (size_t i = 1; i < pts.size(); i++) total += Vector2::Distance(pts[i - 1], pts[i]);
    float want = Mathf::Clamp01(u) * total;
    for (size_t i = 1; i < pts.size(); i++) {
        float seg = Vector2::Distance(pts[i - 1], pts[i]);
        // A repeated point makes a segment of zero length, passed over to avoid dividing by zero.
        if (want <= seg && seg > 0) return Vector2::Lerp(pts[i - 1], pts[i], want / seg);
        want -= seg;
    }
    return pts.back();
}

// Runs one frame of the action; true when it is done. `sent` tells whether it sent events.
bool Run(Action& a, bool& sent) {
    sent = a.kind != Kind::Wait;
    bool first = a.frames == 0;
    switch (a.kind) {
        case Kind::Pointer: {
            if (first) Input::QueueMouseButton(0, true, a.points.front());
            bool done = Finished(a);
            // A zero duration is done in its first frame, so it never reaches the division.
            Vector2 at = done ? a.points.back() : Along(a.points, a.elapsed / a.duration);
            Input::QueueMouseMove(at);
            if (done) Input::QueueMouseButton(0, false, at);
            return done;
        }
        case Kind::Move: Input::QueueMouseMove(a.points.front()); return true;
        case Kind::Key: {
            if (first) Input::QueueKey(a.key, true);
            if (!Finished(a)) return false;
            Input::QueueKey(a.key, false);
            return true;
        }
        case Kind::Scroll: Input::QueueWheel(a.delta); return true;
        case Kind::Wait: return Finished(a);
    }
    return true;
}

void Push(Action a) {
    Input::Install();
    Queue().push_back(std::move(a));
}

}  // namespace

namespace Input {

void Script::Tap(Vector2 at) { Stroke({at}, 0); }
void Script::Hold(Vector2 at, float duration) { Stroke({at}, duration); }
void Script::Drag(Vector2 from, Vector2 to, float duration) { Stroke({from, to}, duration); }

void Script::Stroke(std::vector<Vector2> points, float duration) {
    // Run reads the first and last points, so a path needs at least one.
    if (points.empty()) return;
    Push({Kind::Pointer, std::move(points), duration});
}

void Script::MoveTo(Vector2 at) { Push({Kind::Move, {at}}); }

void Script::Key(const std::string& name, float hold) {
    Action a{Kind::Key};
    a.key = name;
    a.duration = hold;
    Push(std::move(a));
}

void Script::Scroll(Vector2 delta) {
    Action a{Kind::Scroll};
    a.delta = delta;
    Push(std::move(a));
}

void Script::Wait(float seconds) {
    Action a{Kind::Wait};
    a.duration = seconds;
    Push(std::move(a));
}

void Script::Clear() { Queue().clear(); }
bool Script::Idle() { return Queue().empty(); }

void Script::Advance(float dt) {
    auto& q = Queue();
    while (!q.empty()) {
        Action& a = q.front();
        // The first frame counts no time: with steps of 0.1 a drag of 0.5 seconds releases in its
        // sixth frame.
        if (a.frames > 0) a.elapsed += dt;
        bool sent = false;
        bool done = Run(a, sent);
        a.frames++;
        if (!done) return;
        q.pop_front();
        if (sent) return;
    }
}

}  // namespace Input
