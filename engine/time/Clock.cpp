/*
 * Advances the game clock frame by frame and resets it; the reset is registered with Statics
 * during static initialization.
 */
#include "engine/time/Clock.h"

#include "engine/core/Statics.h"

namespace engine {

double Clock::time = 0.0;
float Clock::deltaTime = 0.f;
double Clock::unscaledTime = 0.0;
float Clock::unscaledDeltaTime = 0.f;
float Clock::timeScale = 1.f;
long long Clock::frameCount = 0;

namespace {
const int registered = Statics::Register([] { Clock::Reset(); });
}

void Clock::Advance(float realSeconds) {
    (void)registered;
    unscaledDeltaTime = realSeconds;
    unscaledTime += realSeconds;
    // With timeScale 0.5, a real frame of 0.02 s adds 0.01 to time and 0.02 to unscaledTime.
    deltaTime = realSeconds * timeScale;
    time += deltaTime;
    ++frameCount;
}

void Clock::Reset() {
    time = unscaledTime = 0.0;
    deltaTime = unscaledDeltaTime = 0.f;
    timeScale = 1.f;
    frameCount = 0;
}

}  // namespace engine
