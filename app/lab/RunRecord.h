#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// One seed's run in a balance lab: how its process ended and, read from its play report, the
// first time it reached each milestone and what it held over time.
class RunRecord {
public:
    // The first time a milestone was reached. `id` names it across runs ("room Laboratory",
    // "part Laboratory 1", "hero level 3", "battle level 2 won", "tutorial", "mutant Pig").
    struct Milestone {
        std::string id;
        std::string kind;  // room, part, heroLevel, battleLevel, tutorial, mutant
        double t = 0;
    };
    struct Holding {
        double t = 0;
        int64_t money = 0;
        int64_t dna = 0;
    };

    uint32_t seed = 0;
    int exitCode = 0;  // of the process; -1 when no process ran, 128+N when killed by signal N
    double wallSeconds = 0;
    long peakKiB = 0;                   // peak resident memory of the process
    std::string problem;                // why the run counts as failed (empty when it did not)
    double end = 0;                     // game time at the end of the run
    std::vector<Milestone> milestones;  // in time order, each id once
    std::vector<Holding> holdings;      // in time order

    bool Failed() const { return !problem.empty(); }
    // Reads a play report's JSON; false (with `error`) when it is not one.
    bool ReadReport(const nlohmann::json& report, std::string& error);
    bool ReadReportFile(const std::string& path, std::string& error);
    // The money (or DNA) held at time t: the last holding at or before t, else the first.
    int64_t HeldAt(double t, bool dna) const;
};
