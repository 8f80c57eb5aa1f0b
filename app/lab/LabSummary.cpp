/*
 * Reduces the records of all seeds to percentiles and writes them as JSON and as a chart. Build
 * must come first: it sorts a copy of the runs by seed and counts the successes, and the three
 * builders then work from those. Milestones are measured against all successful runs, while stalls
 * count only the runs that reached the milestone. ToJson and Write just read the results, so they
 * can be called repeatedly.
 */
#include "app/lab/LabSummary.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "app/lab/SummarySvg.h"

namespace {

// Infinity sorts after every real time, so runs that never reached a milestone gather at the end
// of the sorted values.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Keeps three decimals, so 1.23456 becomes 1.235. Adding 0.0 turns a negative zero, such as the
// one -0.0001 rounds to, into plain 0.
double Round(double v) {
    return std::round(v * 1000.0) / 1000.0 + 0.0;
}

nlohmann::ordered_json ToJson(const std::optional<double>& v) {
    return v ? nlohmann::ordered_json(Round(*v)) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json ToJson(const LabSummary::Percentiles& p) {
    return {{"p10", ToJson(p.p10)}, {"median", ToJson(p.median)}, {"p90", ToJson(p.p90)}};
}

LabSummary::Percentiles Spread(const std::vector<double>& values) {
    return {LabSummary::Percentile(values, 0.1), LabSummary::Percentile(values, 0.5),
            LabSummary::Percentile(values, 0.9)};
}

}  // namespace

// Takes a copy because it sorts. For 10, 20, 30, 40 and p = 0.9 the position is 0.9 * 3 = 2.7,
// which gives 30 + 0.7 * (40 - 30) = 37. Empty input gives none.
std::optional<double> LabSummary::Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const double position = std::clamp(p, 0.0, 1.0) * double(values.size() - 1);
    const size_t low = static_cast<size_t>(std::floor(position));
    const size_t high = std::min(low + 1, values.size() - 1);
    const double fraction = position - double(low);
    // A position exactly on a finite value does not look at its neighbour. For 10, 20, never, the
    // median is 20, while the 90th percentile at position 1.8 is none.
    if (values[low] == kNever || (fraction > 0 && values[high] == kNever))
        return std::nullopt;
    // The exact case skips the formula, as 0 times an infinite difference would be NaN.
    return fraction > 0 ? values[low] + fraction * (values[high] - values[low]) : values[low];
}

void LabSummary::Build(const Settings& given, const std::vector<RunRecord>& records) {
    settings = given;
    runs = records;
    std::sort(runs.begin(), runs.end(),
              [](const RunRecord& a, const RunRecord& b) { return a.seed < b.seed; });
    // Has to be set before the builders run: BuildMilestones pads to this count and BuildBands
    // stops when it is 0.
    succeeded = static_cast<int>(
        std::count_if(runs.begin(), runs.end(), [](const RunRecord& r) { return !r.Failed(); }));
    BuildMilestones();
    BuildBands();
    BuildStalls();
}

void LabSummary::BuildMilestones() {
    milestones.clear();
    std::map<std::string, std::vector<double>> times;  // of the runs that reached it
    std::map<std::string, std::string> kinds;
    for (const RunRecord& run : runs) {
        if (run.Failed())
            continue;
        for (const RunRecord::Milestone& m : run.milestones) {
            times[m.id].push_back(m.t);
            kinds[m.id] = m.kind;
        }
    }
    for (auto& [id, reachedAt] : times) {
        MilestoneStats stats;
        stats.id = id;
        stats.kind = kinds[id];
        stats.reached = static_cast<int>(reachedAt.size());
        // Pads with "never" up to the number of successful runs. With 5 successes and times 100,
        // 120 and 200, the median is 200 and p90 is none. This relies on a run listing each id
        // once; duplicates could make the list longer than the count, and the resize would then
        // cut off real times.
        reachedAt.resize(size_t(succeeded), kNever);
        stats.time = Spread(reachedAt);
        milestones.push_back(std::move(stats));
    }
    // In the order most players meet them: by median, then (for those most never reach) by
    // how many reached them.
    std::sort(milestones.begin(), milestones.end(),
              [](const MilestoneStats& a, const MilestoneStats& b) {
                  // Two missing medians both become infinity and compare equal, so the next rule
                  // decides between them.
                  const double am = a.time.median.value_or(kNever);
                  const double bm = b.time.median.value_or(kNever);
                  if (am != bm)
                      return am < bm;
                  if (a.reached != b.reached)
                      return a.reached > b.reached;
                  return a.id < b.id;
              });
}

void LabSummary::BuildBands() {
    bands.clear();
    double end = 0;
    for (const RunRecord& run : runs) {
        if (!run.Failed())
            end = std::max(end, run.end);
    }
    // Without this, an `end` of 0 would still produce one band at t = 0 with no values.
    if (succeeded == 0)
        return;
    std::vector<double> money, dna;
    // Covers the longest successful run; with an end of 150 s the points are 0, 60 and 120. A run
    // that ended earlier keeps counting with its last holding. The small margin keeps the last
    // point when `end` falls just short of a multiple.
    for (double t = 0; t <= end + 1e-9; t += kBandInterval) {
        money.clear();
        dna.clear();
        for (const RunRecord& run : runs) {
            if (run.Failed() || run.holdings.empty())
                continue;
            money.push_back(double(run.HeldAt(t, false)));
            dna.push_back(double(run.HeldAt(t, true)));
        }
        bands.push_back({t, Spread(money), Spread(dna)});
    }
}

void LabSummary::BuildStalls() {
    stalls.clear();
    struct Waits {
        std::vector<double> waits;
        std::map<std::string, int> next;
    };
    std::map<std::string, Waits> after;
    for (const RunRecord& run : runs) {
        if (run.Failed())
            continue;
        for (size_t i = 0; i < run.milestones.size(); ++i) {
            const RunRecord::Milestone& m = run.milestones[i];
            const bool last = i + 1 == run.milestones.size();
            // After the last milestone the wait lasts until the game's end, and the max keeps it
            // from going negative. Milestones at 10, 40 and 100 with an end of 160 give waits of
            // 30, 60 and 60.
            const double until = last ? std::max(run.end, m.t) : run.milestones[i + 1].t;
            Waits& w = after[m.id];
            w.waits.push_back(until - m.t);
            ++w.next[last ? std::string("end of game") : run.milestones[i + 1].id];
        }
    }
    for (auto& [id, w] : after) {
        Stall stall;
        stall.after = id;
        stall.runs = static_cast<int>(w.waits.size());
        stall.wait = Spread(w.waits);
        // Safe to dereference: an entry in `after` exists only once a wait has been added to it.
        stall.longest = *std::max_element(w.waits.begin(), w.waits.end());
        int most = 0;
        for (const auto& [next, count] : w.next) {
            // On a tie the strict comparison keeps the alphabetically first name, as the map is
            // sorted by key, so the result does not depend on the order of the runs.
            if (count > most) {
                most = count;
                stall.next = next;
            }
        }
        stalls.push_back(std::move(stall));
    }
    // Longest median first, so the cut to kStalls drops the shortest waits. Equal medians go by
    // name, for a repeatable order.
    std::sort(stalls.begin(), stalls.end(), [](const Stall& a, const Stall& b) {
        const double am = a.wait.median.value_or(0), bm = b.wait.median.value_or(0);
        return am != bm ? am > bm : a.after < b.after;
    });
    if (stalls.size() > kStalls)
        stalls.resize(kStalls);
}

nlohmann::ordered_json LabSummary::ToJson() const {
    using json = nlohmann::ordered_json;
    json j;
    j["seeds"] = {{"first", settings.firstSeed},
                  {"last", settings.lastSeed},
                  {"runs", runs.size()},
                  {"succeeded", succeeded},
                  {"failed", FailedCount()}};
    j["seconds"] = Round(settings.seconds);
    j["jobs"] = settings.jobs;
    j["content"] = settings.content;
    j["contentDigest"] = settings.contentDigest;
    j["wallSeconds"] = Round(settings.wallSeconds);

    json list = json::array();
    for (const MilestoneStats& m : milestones) {
        json item = {{"id", m.id}, {"kind", m.kind}, {"reached", m.reached}};
        // Adds p10, median and p90 to the item itself instead of nesting them. The leading :: is
        // needed because this member function hides the free ToJson overloads.
        item.update(::ToJson(m.time));
        list.push_back(std::move(item));
    }
    j["milestones"] = std::move(list);

    json t = json::array();
    json money = {{"p10", json::array()}, {"median", json::array()}, {"p90", json::array()}};
    // Copies the empty arrays before anything is filled in.
    json dna = money;
    for (const Band& b : bands) {
        t.push_back(Round(b.t));
        // Each band adds one entry to every array, null included, so that index i means the same
        // moment in `t` and in all the percentiles.
        for (auto [into, from] : {std::pair{&money, &b.money}, std::pair{&dna, &b.dna}}) {
            (*into)["p10"].push_back(::ToJson(from->p10));
            (*into)["median"].push_back(::ToJson(from->median));
            (*into)["p90"].push_back(::ToJson(from->p90));
        }
    }
    j["held"] = {{"t", std::move(t)}, {"Money", std::move(money)}, {"DNA", std::move(dna)}};

    json waits = json::array();
    for (const Stall& s : stalls) {
        json item = {{"after", s.after}, {"next", s.next}, {"runs", s.runs}};
        item["wait"] = ::ToJson(s.wait);
        item["longest"] = Round(s.longest);
        waits.push_back(std::move(item));
    }
    j["stalls"] = std::move(waits);

    json perRun = json::array();
    long peak = 0;
    for (const RunRecord& r : runs) {
        json item = {{"seed", r.seed},
                     {"exitCode", r.exitCode},
                     {"wallSeconds", Round(r.wallSeconds)},
                     {"peakKiB", r.peakKiB},
                     {"milestones", r.milestones.size()}};
        if (r.Failed())
            item["problem"] = r.problem;
        perRun.push_back(std::move(item));
        // Failed runs count towards the peak too, unlike in the other figures.
        peak = std::max(peak, r.peakKiB);
    }
    j["peakKiB"] = peak;
    j["runs"] = std::move(perRun);
    return j;
}

// The JSON goes first, so a failure with the chart leaves summary.json in place.
bool LabSummary::Write(const std::string& dir, std::string& error) const {
    const std::string jsonPath = dir + "/summary.json";
    {
        std::ofstream out(jsonPath, std::ios::binary | std::ios::trunc);
        out << ToJson().dump(2) << "\n";
        if (!out) {
            error = "cannot write " + jsonPath;
            return false;
        }
    }
    const std::string svgPath = dir + "/summary.svg";
    std::ofstream out(svgPath, std::ios::binary | std::ios::trunc);
    out << SummarySvg::Render(*this);
    if (!out) {
        error = "cannot write " + svgPath;
        return false;
    }
    return true;
}
