#pragma once

#include <string>

class LabSummary;

// The chart of a balance lab: a row per milestone (the 10th to 90th percentile of the time to
// reach it as a bar, the median as a mark, how many seeds got there), the money and DNA held
// as bands over time, and the longest waits.
class SummarySvg {
public:
    static std::string Render(const LabSummary& summary);
};
