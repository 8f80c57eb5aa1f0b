#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// The device's vibrator. Durations are in milliseconds. A pattern alternates waits and
// vibrations (wait, vibrate, wait, vibrate, ...); `repeat` is the index to loop back to, or -1
// to play it once.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    // A short vibration of the device's default length.
    virtual void Vibrate() = 0;
    virtual void Vibrate(int64_t milliseconds) = 0;
    virtual void Vibrate(const std::vector<int64_t>& pattern, int repeat) = 0;
    virtual void Cancel() = 0;
    virtual bool HasVibrator() const = 0;

    // The vibrator the game uses; one without a motor until the app installs another.
    static Vibrator& Current();
    static void Install(std::shared_ptr<Vibrator> vibrator);
};

// A device without a vibrator: every call does nothing.
class NullVibrator : public Vibrator {
public:
    void Vibrate() override {}
    void Vibrate(int64_t) override {}
    void Vibrate(const std::vector<int64_t>&, int) override {}
    void Cancel() override {}
    bool HasVibrator() const override { return false; }
};

// Vibrates nothing and writes down every call, with the real time of the frame (headless runs
// and tests).
class RecordingVibrator : public Vibrator {
public:
    enum class Kind : uint8_t { Default, Duration, Pattern, Cancel };
    struct Call {
        Kind kind;
        int64_t milliseconds;          // Duration
        std::vector<int64_t> pattern;  // Pattern
        int repeat;                    // Pattern
        double time;                   // Clock::unscaledTime
    };

    void Vibrate() override;
    void Vibrate(int64_t milliseconds) override;
    void Vibrate(const std::vector<int64_t>& pattern, int repeat) override;
    void Cancel() override;
    bool HasVibrator() const override { return true; }

    const std::vector<Call>& Calls() const { return calls; }
    int Count(Kind kind) const;
    // Milliseconds of every one-off vibration so far.
    int64_t TotalMilliseconds() const;
    void Clear() { calls.clear(); }

private:
    std::vector<Call> calls;
};

}  // namespace engine
