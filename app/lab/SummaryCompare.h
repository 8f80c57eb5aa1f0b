#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// Two balance lab summaries side by side: which milestones the players of B reached earlier
// or later than those of A (by the median time), by how much, and which milestones only one
// side reached.
class SummaryCompare {
public:
    // Differences of median below this many seconds count as the same.
    static constexpr double kSame = 1.0;

    // Reads both files and writes the comparison into `out`. Returns 0, or 2 with `error`
    // naming the file that is missing or not a summary.
    static int Run(const std::string& pathA, const std::string& pathB, std::string& out,
                   std::string& error);
    // The comparison of two summaries already read (and checked with Check).
    static std::string Compare(const nlohmann::json& a, const nlohmann::json& b,
                               const std::string& nameA, const std::string& nameB);
    // Whether `summary` has what a comparison reads; otherwise `why` says what is wrong.
    static bool Check(const nlohmann::json& summary, std::string& why);
};
