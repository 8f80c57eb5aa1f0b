/*
 * Plays single vibrations and timed patterns on a gamepad. Starting a pattern only sets up its
 * first entry, a wait; Advance must then be called regularly to move through the entries and start
 * each rumble.
 */
#include "app/desktop/GamepadVibrator.h"

#include <algorithm>

#include "app/desktop/Gamepad.h"

void GamepadVibrator::Vibrate(int64_t milliseconds) {
    // A single vibration ends the running pattern, so Advance cannot start more rumbles over it.
    segment = -1;
    if (milliseconds > 0)
        pad.Rumble(static_cast<int>(std::min<int64_t>(milliseconds, 60000)));
}

void GamepadVibrator::Vibrate(const std::vector<int64_t>& p, int r) {
    pattern.assign(p.begin(), p.end());
    repeat = r >= 0 && r < static_cast<int>(pattern.size()) ? r : -1;
    segment = pattern.empty() ? -1 : 0;
    StartSegment();
}

void GamepadVibrator::Cancel() {
    segment = -1;
    pad.Rumble(0);
}

bool GamepadVibrator::HasVibrator() const {
    return pad.Connected();
}

void GamepadVibrator::StartSegment() {
    if (segment < 0)
        return;
    left = static_cast<double>(std::max<int64_t>(0, pattern[static_cast<size_t>(segment)]));
    // Odd entries vibrate, even ones wait.
    if (segment % 2 == 1 && left > 0.0)
        pad.Rumble(static_cast<int>(std::min(left, 60000.0)));
}

void GamepadVibrator::Advance(double seconds) {
    double ms = seconds * 1000.0;
    // A pattern of zero lengths that repeats would never end a frame: at most one pass.
    for (size_t guard = 0; segment >= 0 && guard <= pattern.size(); ++guard) {
        if (ms < left) {
            left -= ms;
            return;
        }
        // Time left over carries into the next entry: with {0, 100} a 30 ms frame passes the wait
        // and leaves 70 ms.
        ms -= left;
        ++segment;
        if (segment >= static_cast<int>(pattern.size()))
            segment = repeat;
        StartSegment();
    }
}
