#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/headless/CommandLine.h"

// The balance lab: one autoplay run per seed, each a child process of this executable with
// its own data folder DIR/seed-N and report DIR/seed-N/report.json, so that every run is as
// deterministic and isolated as a run on its own. Runs `--jobs` at once, shows the progress,
// and writes DIR/summary.json and DIR/summary.svg from the reports.
class LabRunner {
public:
    explicit LabRunner(CommandLine options);
    // 0 when every seed succeeded, 1 when any failed (the summary still written), 2 when the
    // lab could not start.
    int Run();
    // The arguments of the run of `seed`, starting with `executable`.
    std::vector<std::string> ChildArguments(const std::string& executable, uint32_t seed) const;
    std::string SeedDir(uint32_t seed) const;
    int Jobs() const;
    double Seconds() const;

private:
    CommandLine options;
};
