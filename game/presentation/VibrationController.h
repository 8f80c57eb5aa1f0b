#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Statics.h"

// The vibration service: every request goes to the device's vibrator (engine::Vibrator::Current())
// while the vibration switch is on. The player storage sets the switch from the saved settings
// when the record loads. Buttons and completed fill-bar zones ask for Vibrate(15).
class VibrationController {
public:
    inline static engine::StaticValue<bool> CanVibration{true};

    // A vibration of the device's default length.
    static void Vibrate();
    static void Vibrate(int64_t milliseconds);
    // A pattern of waits and vibrations; `repeat` is the index to loop back to, or -1.
    static void Vibrate(const std::vector<int64_t>& pattern, int repeat);
    // Stops a running vibration, whatever the switch.
    static void Cancel();
    static bool HasVibrator() { return true; }
    static bool isAndroid() { return true; }
};
