#pragma once

// The opacity of a shape that stands between the camera and the hero: it fades to kFaded while
// it hides the hero and back to opaque once the hero is clear, at a fixed rate per second of
// game time (the time the camera follows the hero in), whatever the frame rate.
class SightFade {
public:
    static constexpr float kFaded = 0.3f;
    // Opacity per second: from opaque to faded in about a tenth of a second.
    static constexpr float kRate = 6.f;

    // The opacity `seconds` after `alpha`, while the shape hides the hero or not.
    static float Step(float alpha, bool hides, float seconds);
};
