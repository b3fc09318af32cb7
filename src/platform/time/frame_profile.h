#pragma once
// Where a frame's time goes, measured around the loop's phases: the game's own code (update), the
// physics step with its contact dispatch, drawing the world, and the interface (its input, layout
// and drawing). Time spent inside a nested part counts only there, so the parts add up to the
// frame. The frame-time overlay and the frame benchmarks read these same figures.
//
//   { FrameProfile::Scope s(FramePart::Physics); world.Step(dt); }
#include <array>
#include <chrono>
#include <vector>

enum class FramePart { Update, Physics, Rendering, Interface };
inline constexpr int kFrameParts = 4;
const char* FramePartName(FramePart part);

struct FrameSample {
    double frameMs = 0;                      // the loop's frame, begin to end
    double intervalMs = 0;                   // wall time since the previous frame began
    std::array<double, kFrameParts> partMs{};
    // What the frame held: bodies in the physics world, touching contacts, renderers drawn.
    int bodies = 0, contacts = 0, spritesDrawn = 0;
    double part(FramePart p) const { return partMs[size_t(p)]; }
};

class FrameProfile {
public:
    static FrameProfile& Get();
    // The loop calls these around each frame; time outside every scope counts as update.
    void BeginFrame();
    void EndFrame();
    // The frame being measured: systems write their counts here.
    FrameSample& current() { return current_; }
    // The last complete frame, and the mean times of the last `frames` ones (fewer if fewer were
    // kept) with the last frame's counts.
    const FrameSample& last() const;
    FrameSample Average(int frames) const;
    // Frames per second of wall time over the last `frames` frames; 0 before two frames.
    double FramesPerSecond(int frames) const;
    int framesMeasured() const { return measured_; }
    void Reset();

    static constexpr int kHistory = 240;

    class Scope {
    public:
        explicit Scope(FramePart part);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    using Clock = std::chrono::steady_clock;
    void Enter(FramePart part);
    void Leave();
    // Adds the time since the last mark to the innermost part.
    void Mark();
    FrameSample current_;
    std::vector<FramePart> stack_;
    Clock::time_point frameStart_{}, lastMark_{}, previousStart_{};
    std::array<FrameSample, kHistory> history_{};
    int measured_ = 0;  // complete frames so far (history_ keeps the last kHistory)
};
