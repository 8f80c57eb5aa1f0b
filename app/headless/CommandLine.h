#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The options of the helixlab executable.
struct CommandLine {
    bool headless = false;
    bool realtime = false;
    bool bot = false;
    bool help = false;
    bool version = false;
    std::optional<double> seconds;  // game seconds since launch; none: run until closed
    std::optional<uint32_t> seed;
    std::string dataDir;  // empty: the per-user data directory
    std::string input;
    std::string trace;
    std::string dumpState;
    std::string content;  // empty: the content folder next to the sources
    std::string report;

    // Parses argv. On a bad option returns false with a message naming the option.
    static bool Parse(int argc, const char* const* argv, CommandLine& out, std::string& error);
    static std::string Usage();
    // $XDG_DATA_HOME/helixlab, or ~/.local/share/helixlab.
    static std::string DefaultDataDir();
};
