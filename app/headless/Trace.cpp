/*
 * Writes run events as JSON lines to a file, as readable lines to stdout, or both, stamped with
 * the engine's unscaled time.
 */
#include "app/headless/Trace.h"

#include "engine/time/Clock.h"

Trace::~Trace() {
    if (file)
        std::fclose(file);
}

bool Trace::Open(const std::string& path, std::string& error) {
    file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = path + ": cannot create the trace file";
        return false;
    }
    return true;
}

// Switches the echo off around Write and then restores it, so both share one format.
void Trace::WriteToFile(std::string_view event, std::string_view fields) {
    const bool wasEcho = echo;
    echo = false;
    Write(event, fields);
    echo = wasEcho;
}

// Lengths are passed explicitly because a string_view need not end in a null character.
void Trace::Write(std::string_view event, std::string_view fields) {
    double t = engine::Clock::unscaledTime;
    if (file) {
        std::fprintf(file, "{\"t\":%.4f,\"event\":\"%.*s\"%s%.*s}\n", t,
                     static_cast<int>(event.size()), event.data(), fields.empty() ? "" : ",",
                     static_cast<int>(fields.size()), fields.data());
        std::fflush(file);
    }
    if (echo) {
        std::printf("%8.2fs  %.*s %.*s\n", t, static_cast<int>(event.size()), event.data(),
                    static_cast<int>(fields.size()), fields.data());
        std::fflush(stdout);
    }
}
