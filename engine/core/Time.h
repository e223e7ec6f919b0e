#pragma once
// The clocks. The world sets them each frame; everyone else reads them.

namespace engine {

struct Time {
    /// Scaled seconds of this frame (the fixed step inside FixedUpdate).
    static inline float deltaTime = 0.f;
    static inline float unscaledDeltaTime = 0.f;
    static inline float fixedDeltaTime = 0.02f;
    /// Longest frame the scaled clock will take in one step.
    static inline float maximumDeltaTime = 1.f / 3.f;
    static inline float timeScale = 1.f;
    /// Scaled seconds since the program started (goes on across scene loads).
    static inline double time = 0.0;
    static inline double unscaledTime = 0.0;
    static inline double fixedTime = 0.0;
    /// Real seconds since the program started; in stepped runs, the sum of frame times.
    static inline double realtimeSinceStartup = 0.0;
    static inline long frameCount = 0;
    static inline int targetFrameRate = -1;
    /// True while fixed steps run.
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.f;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.f / 3.f;
        timeScale = 1.f;
        time = unscaledTime = fixedTime = realtimeSinceStartup = 0.0;
        frameCount = 0;
        targetFrameRate = -1;
        inFixedTimeStep = false;
    }
};

}  // namespace engine
