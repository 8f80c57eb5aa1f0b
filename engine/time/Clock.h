#pragma once

namespace engine {

// The game clock. Scaled time follows the time scale; unscaled ("real") time does not.
// The runner advances it once per frame, before anything of that frame runs.
class Clock {
public:
    static double time;              // scaled seconds since the clock was reset
    static float deltaTime;          // scaled seconds of this frame
    static double unscaledTime;      // real seconds since the clock was reset
    static float unscaledDeltaTime;  // real seconds of this frame
    static float timeScale;          // 1 by default; 0 freezes scaled time
    static long long frameCount;     // frames begun since the reset

    // Begins a frame that lasts `realSeconds` of real time.
    static void Advance(float realSeconds);
    static void Reset();
};

}  // namespace engine
