#pragma once

// Countdowns in game time: a length is set, every frame's step is taken off, and the countdown
// has run out once what is left is within a ten-thousandth of the length. Frame steps summed in
// floats fall a hair short of a whole interval (twelve steps of 1/60 s leave some 1e-8 of
// 0.2 s), and a countdown that waited for that hair would come a frame late.
class Countdown {
public:
    static constexpr float Tolerance = 1e-4f;

    static bool Elapsed(float left, float length) { return left <= Tolerance * length; }
};
