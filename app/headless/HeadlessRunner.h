#pragma once

#include <string>

#include "app/headless/CommandLine.h"

// Runs the game without a window at fixed 1/60 s steps, as fast as the CPU allows (or paced
// to the wall clock with --realtime), feeding a timeline of inputs, and quits after the given
// game time as a closed application does.
class HeadlessRunner {
public:
    explicit HeadlessRunner(CommandLine options) : options(std::move(options)) {}
    // Returns the process exit code: 0 done, 2 bad arguments or content, 1 a run-time failure.
    int Run();

private:
    CommandLine options;
};
