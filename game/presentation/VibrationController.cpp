/*
 * Passes vibration requests to the device's current vibrator if the switch is on. Cancel ignores
 * the switch, so a repeating pattern can still be ended after vibration is turned off.
 */
#include "game/presentation/VibrationController.h"

#include "engine/platform/Vibrator.h"

void VibrationController::Vibrate() {
    if (CanVibration)
        engine::Vibrator::Current().Vibrate();
}

void VibrationController::Vibrate(int64_t milliseconds) {
    if (CanVibration)
        engine::Vibrator::Current().Vibrate(milliseconds);
}

void VibrationController::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    if (CanVibration)
        engine::Vibrator::Current().Vibrate(pattern, repeat);
}

void VibrationController::Cancel() {
    engine::Vibrator::Current().Cancel();
}
