/*
 * Records frame durations and answers nearest-rank medians and percentiles over them. Each added
 * duration goes into a fixed ring of recent values and, if room was reserved beforehand, into the
 * full list. Queries reorder a copy, so the recorded order survives.
 */
#include "app/desktop/FrameTimeStats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

void FrameTimeStats::KeepAll(int frames) {
    all.reserve(static_cast<size_t>(std::max(frames, 0)));
}

void FrameTimeStats::Add(double seconds) {
    last = seconds;
    // Reserved capacity is the switch: without KeepAll nothing is stored here, and once the
    // reservation is full later frames are dropped instead of reallocating in mid-run.
    if (all.capacity() > all.size())
        all.push_back(seconds);
    recent[recentNext] = seconds;
    recentNext = (recentNext + 1) % kRecent;
    recentCount = std::min(recentCount + 1, kRecent);
}

// The value at a fraction of the sorted values (nearest rank).
double FrameTimeStats::Pick(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0.0;
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    // Rank counts from 1: the median of 4 values has rank 2, index 1. Fraction 0 gives rank 0,
    // which also reads index 0.
    size_t index = std::min(values.size() - 1, rank > 0 ? rank - 1 : 0);
    std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
    return values[index];
}

double FrameTimeStats::Median(size_t first) const {
    return Percentile(0.5, first);
}

double FrameTimeStats::Percentile(double fraction, size_t first) const {
    if (first >= all.size())
        return 0.0;
    return Pick(std::vector<double>(all.begin() + static_cast<long>(first), all.end()), fraction);
}

double FrameTimeStats::RecentPick(double fraction) const {
    std::array<double, kRecent> copy = recent;
    if (recentCount == 0)
        return 0.0;
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(recentCount)));
    size_t index = std::min(recentCount - 1, rank > 0 ? rank - 1 : 0);
    // Until the ring has wrapped, only the first recentCount slots hold real frames.
    auto end = copy.begin() + static_cast<long>(recentCount);
    std::nth_element(copy.begin(), copy.begin() + static_cast<long>(index), end);
    return copy[index];
}

double FrameTimeStats::RecentMedian() const {
    return RecentPick(0.5);
}
double FrameTimeStats::RecentPercentile(double fraction) const {
    return RecentPick(fraction);
}

long FrameTimeStats::PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // strtol skips the blanks after the label and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}
