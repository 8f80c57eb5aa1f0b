#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/SightFade.h"

namespace {

// The opacity of a shape drawn at `fps` frames a second of game time: it hides the hero for
// `hidden` seconds, then stands clear for `clear` seconds.
float FadeAt(int fps, double hidden, double clear) {
    const double step = 1.0 / fps;
    float alpha = 1.f;
    for (double t = 0.0; t + 1e-9 < hidden; t += step)
        alpha = SightFade::Step(alpha, true, static_cast<float>(step));
    for (double t = 0.0; t + 1e-9 < clear; t += step)
        alpha = SightFade::Step(alpha, false, static_cast<float>(step));
    return alpha;
}

// A wall across the sight line fades, and comes back, in the same game time at any frame rate.
TEST(SightFadeTest, FadesAtOneRatePerSecondOfGameTimeWhateverTheFrameRate) {
    struct Case {
        double hidden, clear;
        float alpha;
    };
    const Case cases[] = {
        {0.1, 0.0, 0.4f},                      // most of the way down after a tenth of a second
        {0.5, 0.0, SightFade::kFaded},         // faded, and no further
        {0.5, 0.1, SightFade::kFaded + 0.6f},  // most of the way back
        {0.5, 0.5, 1.f},                       // opaque again, and no further
    };
    for (int fps : {30, 60, 120, 240}) {
        for (const Case& c : cases) {
            EXPECT_NEAR(FadeAt(fps, c.hidden, c.clear), c.alpha, 1e-4f)
                << fps << " fps, hidden " << c.hidden << " s, clear " << c.clear << " s";
        }
    }
}

// Paused, no game time passes and the fade holds.
TEST(SightFadeTest, HoldsWhileNoGameTimePasses) {
    EXPECT_FLOAT_EQ(SightFade::Step(0.6f, true, 0.f), 0.6f);
    EXPECT_FLOAT_EQ(SightFade::Step(0.6f, false, 0.f), 0.6f);
    EXPECT_FLOAT_EQ(SightFade::Step(0.6f, true, -1.f), 0.6f);
}

}  // namespace
