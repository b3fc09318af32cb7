#pragma once
// Game time, as the loop advances it. Inside a fixed step deltaTime is the fixed step.
struct Time {
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1;
    static inline double time = 0;           // scaled seconds since start
    static inline double unscaledTime = 0;   // unscaled seconds since start
    static inline double fixedTime = 0;      // time at the current fixed step
    static inline double realtimeSinceStartup = 0;
    static inline int frameCount = 0;
    static inline int targetFrameRate = 60;
    static inline bool inFixedStep = false;
    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        fixedDeltaTime = 0.02f;
        timeScale = 1;
        time = unscaledTime = fixedTime = realtimeSinceStartup = 0;
        frameCount = 0;
        targetFrameRate = 60;
        inFixedStep = false;
    }
};
