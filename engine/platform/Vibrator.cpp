/*
 * Keeps the shared vibrator that the game calls and implements the one that records calls instead
 * of vibrating. The shared pointer is never null, since a motorless device stands in at start,
 * after installing null and when the Statics callback runs. Each recorded call is stamped with the
 * unscaled clock and appended, so the list stays in call order.
 */
#include "engine/platform/Vibrator.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {
std::shared_ptr<Vibrator>& Device() {
    static std::shared_ptr<Vibrator> device = std::make_shared<NullVibrator>();
    return device;
}
const int registered = Statics::Register([] { Device() = std::make_shared<NullVibrator>(); });
}  // namespace

Vibrator& Vibrator::Current() {
    (void)registered;
    return *Device();
}

void Vibrator::Install(std::shared_ptr<Vibrator> vibrator) {
    Device() = vibrator ? std::move(vibrator) : std::make_shared<NullVibrator>();
}

void RecordingVibrator::Vibrate() {
    calls.push_back({Kind::Default, 0, {}, -1, Clock::unscaledTime});
}

void RecordingVibrator::Vibrate(int64_t milliseconds) {
    // Fields that do not apply to a kind get neutral values: no pattern, and -1 for repeat.
    calls.push_back({Kind::Duration, milliseconds, {}, -1, Clock::unscaledTime});
}

void RecordingVibrator::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    calls.push_back({Kind::Pattern, 0, pattern, repeat, Clock::unscaledTime});
}

void RecordingVibrator::Cancel() {
    calls.push_back({Kind::Cancel, 0, {}, -1, Clock::unscaledTime});
}

int RecordingVibrator::Count(Kind kind) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [kind](const Call& c) { return c.kind == kind; }));
}

// Default and pattern vibrations add nothing, and a later Cancel subtracts nothing: calls of 20
// ms, default and 30 ms total 50.
int64_t RecordingVibrator::TotalMilliseconds() const {
    int64_t total = 0;
    for (const Call& c : calls) {
        if (c.kind == Kind::Duration)
            total += c.milliseconds;
    }
    return total;
}

}  // namespace engine
