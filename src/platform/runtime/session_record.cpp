#include "platform/runtime/session_record.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/input/input.h"

namespace {
// Frames of the fixed step the recorded run steps at.
constexpr float FrameSeconds = 1.0f / 60.0f;
}  // namespace

void SessionRecord::Sample(int frame) {
    // A key goes up in the frame after it went down.
    for (const std::string& key : Input::KeysDown()) actions_.push_back({frame, frame + 1, "key " + key});
    if (Input::touchCount() == 0) return;
    Touch t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Began) press_ = Press{frame, {}};
    if (!press_) return;
    press_->track.push_back(t.position);
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return;
    const Press& p = *press_;
    bool still = true;
    for (const Vector2& at : p.track) still = still && at == p.track.front();
    int frames = frame - p.begin;
    // `ready` is the frame of the last event the replayed command sends: a tap sends both at once,
    // a moving stroke sends its release with its last move (it shows a frame later).
    std::string command;
    int ready = frame;
    if (still && frames <= 1) {
        command = fmt::format("tap {:g} {:g}", p.track.front().x, p.track.front().y);
        ready = p.begin;
    } else if (still) {
        command = fmt::format("hold {:g} {:g} {:g}", p.track.front().x, p.track.front().y, frames * FrameSeconds);
    } else {
        command = fmt::format("stroke {:g}", (frames - 1) * FrameSeconds);
        for (size_t i = 0; i + 1 < p.track.size(); i++) command += fmt::format(" {:g} {:g}", p.track[i].x, p.track[i].y);
        ready = frame - 1;
    }
    actions_.push_back({p.begin, ready, std::move(command)});
    press_.reset();
}

std::string SessionRecord::Script() const {
    std::vector<Action> actions = actions_;
    std::stable_sort(actions.begin(), actions.end(), [](const Action& a, const Action& b) { return a.first < b.first; });
    std::string out = "# recorded with --record; replay with the same --seed, --scene and size\n";
    int ready = 0;  // the frame after which the replay issues its next command
    for (const Action& a : actions) {
        // A command issued after frame F shows its first event in frame F + 1.
        if (int wait = a.first - 1 - ready; wait > 0) out += fmt::format("frames {}\n", wait);
        out += a.command + "\n";
        ready = a.last;
    }
    return out;
}
