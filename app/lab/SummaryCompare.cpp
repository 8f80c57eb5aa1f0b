/*
 * Turns two lab summaries in JSON into one plain-text report of how the milestone times moved from
 * A to B. Run parses each file and passes it through Check before Compare, which reads the
 * milestone fields without testing them again. Compare loads each side into a map keyed by
 * milestone id, walks A's map and then what only B has, sorts the ids into groups and writes the
 * groups in a fixed order. No state outlives a call, and the text goes back to the caller instead
 * of being printed.
 */
#include "app/lab/SummaryCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// The median means something only while hasMedian is set; otherwise its 0 is a filler, not a time.
struct Side {
    int reached = 0;
    bool hasMedian = false;
    double median = 0;
};

// Drops the sign and rounds to whole seconds before splitting, so 59.6 becomes 1:00 rather than
// 0:60, and 3725.4 gives 1:02:05. The direction of a difference has to be told in words by the
// caller.
std::string Clock(double seconds) {
    const long s = std::lround(std::fabs(seconds));
    char buffer[32];
    if (s >= 3600)
        std::snprintf(buffer, sizeof buffer, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%ld:%02ld", s / 60, s % 60);
    return buffer;
}

// Relies on Check having passed, since operator[] on a const json needs its key to be present. An
// id listed twice keeps its last entry. The map's ordering also puts the groups that are not
// sorted by change in id order.
std::map<std::string, Side> Sides(const nlohmann::json& summary) {
    std::map<std::string, Side> sides;
    for (const auto& m : summary["milestones"]) {
        Side side;
        side.reached = m["reached"].get<int>();
        side.hasMedian = m["median"].is_number();
        if (side.hasMedian)
            side.median = m["median"].get<double>();
        sides[m["id"].get<std::string>()] = side;
    }
    return sides;
}

// Check does not look at the seeds, so a summary without them is accepted here and counts as 0
// runs.
int Runs(const nlohmann::json& summary) {
    const auto seeds = summary.find("seeds");
    if (seeds == summary.end() || !seeds->is_object())
        return 0;
    return seeds->value("succeeded", 0);
}

std::string Header(const char* letter, const std::string& name, const nlohmann::json& summary) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, ": %d runs of %.0f min", Runs(summary),
                  summary.value("seconds", 0.0) / 60.0);
    std::string line = std::string(letter) + " " + name + buffer;
    const auto digest = summary.find("contentDigest");
    if (digest != summary.end() && digest->is_string() && !digest->get<std::string>().empty())
        line += ", content " + digest->get<std::string>();
    return line + "\n";
}

// Pads the id to 28 characters so the columns line up. A longer id pushes the rest to the right,
// and snprintf cuts it at what the 64 bytes can hold.
std::string Row(const std::string& id, const std::string& rest) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "  %-28s ", id.c_str());
    return buffer + rest + "\n";
}

}  // namespace

bool SummaryCompare::Check(const nlohmann::json& summary, std::string& why) {
    if (!summary.is_object() || !summary.contains("milestones") ||
        !summary["milestones"].is_array()) {
        why = "not a lab summary (no milestones)";
        return false;
    }
    for (const auto& m : summary["milestones"]) {
        // The order of the tests matters: each key is known to exist before its value is read. The
        // median must be present but may be null, which Sides takes as no median.
        if (!m.is_object() || !m.contains("id") || !m["id"].is_string() || !m.contains("reached") ||
            !m["reached"].is_number_integer() || !m.contains("median") ||
            !(m["median"].is_number() || m["median"].is_null())) {
            why = "not a lab summary (a milestone without id, reached or median: " + m.dump() + ")";
            return false;
        }
    }
    return true;
}

std::string SummaryCompare::Compare(const nlohmann::json& a, const nlohmann::json& b,
                                    const std::string& nameA, const std::string& nameB) {
    const std::map<std::string, Side> sideA = Sides(a), sideB = Sides(b);
    const int runsA = Runs(a), runsB = Runs(b);
    struct Moved {
        std::string id;
        double from = 0, to = 0;
    };
    std::vector<Moved> earlier, later;
    std::vector<std::string> halfA, halfB, onlyA, onlyB;
    int same = 0;
    // A null side lacks the milestone and prints as 0 reached: 12 of 20 seeds in A and nothing in
    // B gives "(12/20 -> 0/20 seeds)".
    auto counts = [&](const Side* x, const Side* y) {
        return "(" + std::to_string(x ? x->reached : 0) + "/" + std::to_string(runsA) + " -> " +
               std::to_string(y ? y->reached : 0) + "/" + std::to_string(runsB) + " seeds)";
    };
    for (const auto& [id, x] : sideA) {
        const auto found = sideB.find(id);
        if (found == sideB.end()) {
            onlyA.push_back(Row(
                id, (x.hasMedian ? "median " + Clock(x.median) + " " : "") + counts(&x, nullptr)));
            continue;
        }
        const Side& y = found->second;
        // Only two medians can be subtracted. With one, the milestone goes to the half group of
        // the side that has it; with none, it is in no group and is not counted as the same.
        if (x.hasMedian && y.hasMedian) {
            const double delta = y.median - x.median;
            // The test is strict, so a change of exactly kSame already counts as moved.
            if (std::fabs(delta) < kSame)
                ++same;
            else
                (delta < 0 ? earlier : later).push_back({id, x.median, y.median});
        } else if (x.hasMedian != y.hasMedian) {
            (x.hasMedian ? halfA : halfB)
                .push_back(Row(id, "median " + Clock(x.hasMedian ? x.median : y.median) + " " +
                                       counts(&x, &y)));
        }
    }
    for (const auto& [id, y] : sideB) {
        if (!sideA.count(id))
            onlyB.push_back(Row(
                id, (y.hasMedian ? "median " + Clock(y.median) + " " : "") + counts(nullptr, &y)));
    }
    // Largest change first. Comparing absolute sizes lets one function order both lists, and the
    // strict > is what std::sort requires.
    auto byChange = [](const Moved& p, const Moved& q) {
        return std::fabs(p.to - p.from) > std::fabs(q.to - q.from);
    };
    std::sort(earlier.begin(), earlier.end(), byChange);
    std::sort(later.begin(), later.end(), byChange);

    std::string out = Header("A", nameA, a) + Header("B", nameB, b) +
                      "median time to reach each milestone, B against A:\n";
    auto moved = [&](const char* title, const std::vector<Moved>& list, const char* word) {
        out += std::string(title) + " (" + std::to_string(list.size()) + "):\n";
        for (const Moved& m : list) {
            char percent[32] = "";
            // Guards the division against a zero starting time. From 120 to 90 seconds the row
            // reads "2:00 -> 1:30  0:30 earlier (-25%)".
            if (m.from > 0)
                std::snprintf(percent, sizeof percent, " (%+.0f%%)",
                              100.0 * (m.to - m.from) / m.from);
            out += Row(m.id, Clock(m.from) + " -> " + Clock(m.to) + "  " + Clock(m.to - m.from) +
                                 " " + word + percent);
        }
    };
    moved("earlier in B", earlier, "earlier");
    moved("later in B", later, "later");
    out += "the same (within " + Clock(kSame) + "): " + std::to_string(same) + "\n";
    // Unlike the moved groups, which show their heading even with a count of 0, an empty list here
    // leaves no trace.
    auto listed = [&](const std::string& title, const std::vector<std::string>& list) {
        if (list.empty())
            return;
        out += title + " (" + std::to_string(list.size()) + "):\n";
        for (const std::string& row : list)
            out += row;
    };
    listed("reached by half the seeds or more in A only", halfA);
    listed("reached by half the seeds or more in B only", halfB);
    listed("reached in A only", onlyA);
    listed("reached in B only", onlyB);
    return out;
}

// Stops at the first bad file, so when both are bad the error names only A. On failure `out` is
// left untouched.
int SummaryCompare::Run(const std::string& pathA, const std::string& pathB, std::string& out,
                        std::string& error) {
    nlohmann::json summaries[2];
    const std::string* paths[2] = {&pathA, &pathB};
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(*paths[i], std::ios::binary);
        if (!in) {
            error = "cannot read the summary " + *paths[i];
            return 2;
        }
        // The last argument turns exceptions off: malformed text yields a discarded value, which
        // has to be tested before Check looks inside.
        summaries[i] = nlohmann::json::parse(in, nullptr, false);
        std::string why;
        if (summaries[i].is_discarded()) {
            error = *paths[i] + " is not JSON";
            return 2;
        }
        if (!Check(summaries[i], why)) {
            error = *paths[i] + ": " + why;
            return 2;
        }
    }
    out = Compare(summaries[0], summaries[1], pathA, pathB);
    return 0;
}
