#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/Vibrator.h"

class Gamepad;

// The game's vibrations as gamepad rumble: a single vibration rumbles for its length, a
// pattern (wait, vibrate, wait, ...) is played out over real time by Advance, repeating from
// `repeat` when that is not -1. Without a connected gamepad it has no vibrator and does nothing.
class GamepadVibrator : public engine::Vibrator {
public:
    static constexpr int64_t kDefaultMs = 40;

    explicit GamepadVibrator(Gamepad& pad) : pad(pad) { pattern.reserve(16); }

    void Vibrate() override { Vibrate(kDefaultMs); }
    void Vibrate(int64_t milliseconds) override;
    void Vibrate(const std::vector<int64_t>& pattern, int repeat) override;
    void Cancel() override;
    bool HasVibrator() const override;

    // Once a display frame, with the real time passed.
    void Advance(double seconds);

private:
    void StartSegment();

    Gamepad& pad;
    std::vector<int64_t> pattern;
    int repeat = -1;
    int segment = -1;   // index into the pattern; -1 none playing
    double left = 0.0;  // milliseconds left of the segment
};
