#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The options of the helixlab executable.
struct CommandLine {
    // The longest run and the latest screenshot: a year of game time, in seconds.
    static constexpr double MaxSeconds = 365.0 * 24 * 3600;

    // A PNG of the window written at a game time (window only).
    struct Screenshot {
        double time = 0.0;
        std::string path;
    };
    // The seeds of a balance lab, both ends included.
    struct SeedRange {
        uint32_t first = 0;
        uint32_t last = 0;
        uint32_t Count() const { return last - first + 1; }
    };
    // The most seeds one lab runs, and the most processes at once.
    static constexpr uint32_t MaxLabSeeds = 100000;
    static constexpr int MaxJobs = 1024;
    // The game length of each lab run when --seconds is not given.
    static constexpr double DefaultLabSeconds = 3600.0;

    bool headless = false;
    bool realtime = false;
    bool bot = false;
    bool unlockAll = false;  // development: every room and part open, the minions hired
    bool help = false;
    bool version = false;
    std::optional<double> seconds;  // game seconds since launch; none: run until closed
    std::optional<uint32_t> seed;
    std::string dataDir;  // empty: the per-user data directory
    std::string input;
    std::string record;  // every input received, written as a timeline
    std::string trace;
    std::string dumpState;
    std::string content;               // empty: the content folder next to the sources
    std::string report;                // a file; with --seeds, the lab's folder
    std::optional<SeedRange> seeds;    // a balance lab: one autoplay run per seed
    std::optional<int> jobs;           // processes of the lab at once; none: one per core
    std::vector<std::string> compare;  // two lab summaries to compare
    // Window only.
    std::vector<Screenshot> screenshots;  // in the order given
    std::optional<int> frames;            // draw this many frames as fast as possible
    int width = 1280;
    int height = 720;

    // Parses argv. On a bad option returns false with a message naming the option.
    static bool Parse(int argc, const char* const* argv, CommandLine& out, std::string& error);
    static std::string Usage();
    // $XDG_DATA_HOME/helixlab, or ~/.local/share/helixlab.
    static std::string DefaultDataDir();
};
