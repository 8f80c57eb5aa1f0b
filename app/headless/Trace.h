#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// JSON lines of what happened during a run, each with "t" (game seconds since launch) and
// "event". With echo on, a readable line also goes to stdout (the realtime mode of play).
class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Opens the file for writing; false (with a message) when it cannot be created.
    bool Open(const std::string& path, std::string& error);
    void SetEcho(bool on) { echo = on; }

    // `fields` is a JSON fragment of further members (`"panel":"Game"`) or empty.
    void Write(std::string_view event, std::string_view fields = {});
    // The same line, to the file only (lines too long to read on a terminal).
    void WriteToFile(std::string_view event, std::string_view fields);
    bool Active() const { return file || echo; }

private:
    std::FILE* file = nullptr;
    bool echo = false;
};
