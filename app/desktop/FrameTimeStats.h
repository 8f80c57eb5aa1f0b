#pragma once

#include <array>
#include <string>
#include <vector>

// Frame times of a run: every frame of a measured run, and a rolling window for the overlay.
class FrameTimeStats {
public:
    // Keeps every frame too (a measured run of `frames` frames).
    void KeepAll(int frames);
    void Add(double seconds);

    // Over every kept frame, from `first` on (0: all).
    double Median(size_t first = 0) const;
    double Percentile(double fraction, size_t first = 0) const;
    size_t Count() const { return all.size(); }
    // Over the last frames only (allocation free).
    double RecentMedian() const;
    double RecentPercentile(double fraction) const;
    double Last() const { return last; }

    // The process's peak resident memory in kB (VmHWM), or -1 when it cannot be read.
    static long PeakResidentKb();

private:
    static double Pick(std::vector<double> values, double fraction);
    double RecentPick(double fraction) const;

    static constexpr size_t kRecent = 120;
    std::vector<double> all;
    std::array<double, kRecent> recent{};
    size_t recentCount = 0, recentNext = 0;
    double last = 0.0;
};
