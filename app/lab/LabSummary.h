#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/lab/RunRecord.h"

// What a balance lab's runs have in common: for every milestone the 10th, 50th and 90th
// percentile of the time to reach it and how many seeds reached it; the money and DNA held
// over time as percentile bands; and the milestones after which players wait longest.
// Failed runs are listed and left out of the figures.
class LabSummary {
public:
    // Seconds between two points of the holdings' bands.
    static constexpr double kBandInterval = 60.0;
    // Stalls kept, the longest first.
    static constexpr size_t kStalls = 12;

    // None: more seeds than that share never got there (a run that never reaches a milestone
    // counts as reaching it after every run that does).
    struct Percentiles {
        std::optional<double> p10, median, p90;
    };
    struct MilestoneStats {
        std::string id;
        std::string kind;
        int reached = 0;
        Percentiles time;
    };
    struct Band {
        double t = 0;
        Percentiles money, dna;
    };
    // The waits from a milestone to the next one that run reached (or to the game's end).
    struct Stall {
        std::string after;
        std::string next;  // the most common next milestone ("end of game" when none came)
        int runs = 0;
        Percentiles wait;
        double longest = 0;
    };
    struct Settings {
        uint32_t firstSeed = 0;
        uint32_t lastSeed = 0;
        double seconds = 0;
        int jobs = 1;
        std::string content;  // empty: the default content
        std::string contentDigest;
        double wallSeconds = 0;
    };

    // The p-th fraction (0..1) of `values` (any order), interpolating between neighbours;
    // +infinity stands for "never": a percentile that falls on or next to one is none.
    static std::optional<double> Percentile(std::vector<double> values, double p);

    void Build(const Settings& settings, const std::vector<RunRecord>& runs);

    const std::vector<MilestoneStats>& Milestones() const { return milestones; }
    const std::vector<Band>& Bands() const { return bands; }
    const std::vector<Stall>& Stalls() const { return stalls; }
    const std::vector<RunRecord>& Runs() const { return runs; }
    const Settings& GetSettings() const { return settings; }
    int Succeeded() const { return succeeded; }
    int FailedCount() const { return static_cast<int>(runs.size()) - succeeded; }

    nlohmann::ordered_json ToJson() const;
    // Writes DIR/summary.json and DIR/summary.svg.
    bool Write(const std::string& dir, std::string& error) const;

private:
    void BuildMilestones();
    void BuildBands();
    void BuildStalls();

    Settings settings;
    std::vector<RunRecord> runs;
    int succeeded = 0;
    std::vector<MilestoneStats> milestones;
    std::vector<Band> bands;
    std::vector<Stall> stalls;
};
