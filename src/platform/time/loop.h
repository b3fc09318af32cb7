#pragma once
// The frame loop. Systems (input, physics, rendering, ...) plug into its phases; the order of a
// frame is written at the top of scene/object.h.
#include <cstdint>
#include <vector>

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}           // input
    virtual void OnFixedStep(float dt) {}    // after every FixedUpdate pass: physics step, contacts
    virtual void OnFrameEnd() {}             // after the destroy queue
    virtual void OnRender() {}
};

class Engine {
public:
    static Engine& Get();
    void AddSystem(EngineSystem* s);
    void RemoveSystem(EngineSystem* s);

    // Deterministic mode: every frame lasts frameStep seconds and random sources are seeded.
    void SetDeterministic(bool on, float frameStep, uint64_t seed);
    bool deterministic() const { return deterministic_; }
    float frameStep() const { return frameStep_; }

    // Runs one frame that lasted realDelta seconds of wall time (ignored when deterministic).
    void Frame(float realDelta);
    // Returns the engine and the game to the state of a fresh process: the world, time, routines,
    // tweens and everything that joined the reset list (platform/base/resets.h). Tests start here.
    void Reset();
    // A fresh process on a new device: Reset, and the stored settings emptied as well.
    void ResetDevice();
    // At most this many fixed steps per frame, so a long hitch does not snowball.
    int maxFixedStepsPerFrame = 8;
    // The longest frame the clock accepts.
    float maxDeltaTime = 0.3333f;

private:
    void Clear(bool device);
    std::vector<EngineSystem*> systems_;
    bool deterministic_ = false;
    float frameStep_ = 1.0f / 60.0f;
    double fixedAccumulator_ = 0;
};
