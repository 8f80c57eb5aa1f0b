#pragma once

#include <cstdio>
#include <string>

// What a balance lab tells the terminal while it runs: on a terminal a bar redrawn in place
// (failures printed above it), otherwise a plain line per finished seed.
class LabProgress {
public:
    LabProgress(std::FILE* out, bool terminal, int total);
    // A seed ended after `wallSeconds`; `problem` is empty when it succeeded.
    void Finished(unsigned seed, double wallSeconds, long peakKiB, const std::string& problem,
                  double elapsed);
    // Redraws the bar's clock (on a terminal, at most once a second).
    void Tick(double elapsed);
    // Clears the bar (on a terminal) before the closing lines.
    void Done();
    // The bar for `done` of `total` runs, e.g. "[#####.....]  32/64  1 failed  12 s, ~12 s left".
    static std::string Bar(int done, int total, int failed, double elapsed);

private:
    std::FILE* out;
    bool terminal;
    int total;
    int done = 0;
    int failed = 0;
    double drawnAt = 0;
};
