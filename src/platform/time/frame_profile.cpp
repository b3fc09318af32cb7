/*
 * Charges the time between two successive marks to the part on top of a stack, so a frame's wall
 * time splits into parts. BeginFrame starts a sample, scopes mark the clock as they push and pop,
 * and EndFrame marks the tail and stores the sample in a ring. The averages and the frame rate
 * read that ring alone, so the running frame does not show in them.
 */
#include "platform/time/frame_profile.h"

#include <algorithm>

const char* FramePartName(FramePart part) {
    switch (part) {
        case FramePart::Update: return "update";
        case FramePart::Physics: return "physics";
        case FramePart::Rendering: return "rendering";
        case FramePart::Interface: return "interface";
    }
    return "?";
}

FrameProfile& FrameProfile::Get() {
    static FrameProfile p;
    return p;
}

void FrameProfile::Mark() {
    Clock::time_point now = Clock::now();
    // Must run before the stack changes: 3 ms spent since Physics was entered go to Physics, even
    // when Leave is about to pop it.
    FramePart top = stack_.empty() ? FramePart::Update : stack_.back();
    current_.partMs[size_t(top)] += std::chrono::duration<double, std::milli>(now - lastMark_).count();
    lastMark_ = now;
}

void FrameProfile::Enter(FramePart part) {
    Mark();
    stack_.push_back(part);
}

void FrameProfile::Leave() {
    Mark();
    if (!stack_.empty()) stack_.pop_back();
}

FrameProfile::Scope::Scope(FramePart part) { Get().Enter(part); }
FrameProfile::Scope::~Scope() { Get().Leave(); }

void FrameProfile::BeginFrame() {
    Clock::time_point now = Clock::now();
    // Counts stay until a system counts again: a frame may have no physics step, and a headless
    // frame nobody looks at is not drawn.
    FrameSample next;
    next.bodies = current_.bodies;
    next.contacts = current_.contacts;
    next.spritesDrawn = current_.spritesDrawn;
    current_ = next;
    // Before any complete frame, previousStart_ holds no usable start, so the interval stays 0.
    if (measured_ > 0) current_.intervalMs = std::chrono::duration<double, std::milli>(now - previousStart_).count();
    previousStart_ = frameStart_ = lastMark_ = now;
    stack_.clear();
}

void FrameProfile::EndFrame() {
    Mark();
    // Uses the reading Mark just took instead of a new one, so the parts sum to frameMs.
    current_.frameMs = std::chrono::duration<double, std::milli>(lastMark_ - frameStart_).count();
    // Frame 240 lands in slot 0 again and replaces the oldest sample.
    history_[size_t(measured_ % kHistory)] = current_;
    measured_++;
}

const FrameSample& FrameProfile::last() const {
    static const FrameSample none;
    return measured_ ? history_[size_t((measured_ - 1) % kHistory)] : none;
}

FrameSample FrameProfile::Average(int frames) const {
    FrameSample mean;
    int n = std::clamp(frames, 0, std::min(measured_, kHistory));
    if (n == 0) return mean;
    for (int i = 0; i < n; i++) {
        const FrameSample& s = history_[size_t((measured_ - 1 - i) % kHistory)];
        mean.frameMs += s.frameMs;
        mean.intervalMs += s.intervalMs;
        for (int p = 0; p < kFrameParts; p++) mean.partMs[size_t(p)] += s.partMs[size_t(p)];
    }
    mean.frameMs /= n;
    mean.intervalMs /= n;
    for (double& ms : mean.partMs) ms /= n;
    // Counts say what the world holds now.
    const FrameSample& now = last();
    mean.bodies = now.bodies;
    mean.contacts = now.contacts;
    mean.spritesDrawn = now.spritesDrawn;
    return mean;
}

double FrameProfile::FramesPerSecond(int frames) const {
    // The first frame has no interval before it.
    int n = std::clamp(frames, 0, std::min(measured_ - 1, kHistory));
    if (n <= 0) return 0;
    double ms = 0;
    for (int i = 0; i < n; i++) ms += history_[size_t((measured_ - 1 - i) % kHistory)].intervalMs;
    // Averages over time, not over rates: 3 intervals totalling 50 ms give 60.
    return ms > 0 ? 1000.0 * n / ms : 0;
}

void FrameProfile::Reset() {
    current_ = FrameSample{};
    stack_.clear();
    history_ = {};
    // This also makes the next BeginFrame ignore the old previousStart_.
    measured_ = 0;
}
