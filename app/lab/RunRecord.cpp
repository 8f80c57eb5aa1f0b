/*
 * Extracts milestones and holdings from a play report. ReadReportFile parses the file and passes
 * the JSON to ReadReport, which maps events to milestone ids through MilestoneOf and finds the
 * timeline's columns by name. Failures come back as false with a message, which LabRunner stores
 * as the run's problem.
 */
#include "app/lab/RunRecord.h"

#include <algorithm>
#include <fstream>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace {

// The milestone an event of the report reaches, or an empty id when it reaches none.
RunRecord::Milestone MilestoneOf(const nlohmann::json& e) {
    const std::string kind = e.value("event", "");
    // Values that are not strings are written as JSON text, so a level of 3 gives "hero level 3".
    // A missing key gives an empty string.
    auto text = [&](const char* key) {
        const auto it = e.find(key);
        if (it == e.end())
            return std::string();
        return it->is_string() ? it->get<std::string>() : it->dump();
    };
    RunRecord::Milestone m;
    m.kind = kind;
    if (kind == "room") {
        m.id = "room " + text("room");
    } else if (kind == "part") {
        m.id = "part " + text("room") + " " + text("part");
    } else if (kind == "heroLevel") {
        m.id = "hero level " + text("level");
    } else if (kind == "battle" && text("result") == "Won") {
        // Only won battles get an id; a battle with another result keeps an empty one and is
        // skipped by the caller.
        m.kind = "battleLevel";
        m.id = "battle level " + text("level") + " won";
    } else if (kind == "tutorial") {
        m.id = "tutorial";
    } else if (kind == "mutant") {
        m.id = "mutant " + text("mutant");
    }
    return m;
}

}  // namespace

bool RunRecord::ReadReport(const nlohmann::json& report, std::string& error) {
    milestones.clear();
    holdings.clear();
    if (!report.is_object() || !report.contains("events") || !report["events"].is_array() ||
        !report.contains("timeline") || !report["timeline"].is_array()) {
        error = "not a play report (no events or timeline)";
        return false;
    }
    // A field that is missing or has the wrong type throws inside this block and ends up as an
    // error message. Milestones read before that point stay in the record.
    try {
        end = report.value("end", 0.0);
        std::unordered_set<std::string> seen;
        for (const auto& e : report["events"]) {
            Milestone m = MilestoneOf(e);
            // Keeps the first event per id in report order and drops repeats, which LabSummary's
            // counting depends on.
            if (m.id.empty() || !seen.insert(m.id).second)
                continue;
            m.t = e.at("t").get<double>();
            milestones.push_back(std::move(m));
        }
        // A stable sort leaves milestones with equal times in report order.
        std::stable_sort(milestones.begin(), milestones.end(),
                         [](const Milestone& a, const Milestone& b) { return a.t < b.t; });
        // Columns by name, so that a column added to the report does not move these.
        size_t tColumn = 0, moneyColumn = 3, dnaColumn = 4;
        if (report.contains("timelineColumns")) {
            const auto& columns = report["timelineColumns"];
            for (size_t i = 0; i < columns.size(); ++i) {
                if (columns[i] == "t")
                    tColumn = i;
                else if (columns[i] == "Money")
                    moneyColumn = i;
                else if (columns[i] == "DNA")
                    dnaColumn = i;
            }
        }
        // Rows are taken in the order given, without sorting; HeldAt's binary search needs them in
        // time order.
        for (const auto& row : report["timeline"]) {
            holdings.push_back({row.at(tColumn).get<double>(), row.at(moneyColumn).get<int64_t>(),
                                row.at(dnaColumn).get<int64_t>()});
        }
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not a play report: ") + e.what();
        return false;
    }
    return true;
}

bool RunRecord::ReadReportFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "no report " + path;
        return false;
    }
    // With exceptions turned off, broken input yields a discarded value instead of throwing.
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    if (report.is_discarded()) {
        error = path + " is not JSON";
        return false;
    }
    if (!ReadReport(report, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

int64_t RunRecord::HeldAt(double t, bool dna) const {
    if (holdings.empty())
        return 0;
    // Finds the first holding later than t and steps back one. With holdings at 0, 60 and 120, t =
    // 90 and t = 60 both give the one at 60. When even the first is later than t there is nothing
    // to step back to, so the first is used.
    auto after = std::upper_bound(holdings.begin(), holdings.end(), t,
                                  [](double v, const Holding& h) { return v < h.t; });
    const Holding& h = after == holdings.begin() ? holdings.front() : *(after - 1);
    return dna ? h.dna : h.money;
}
