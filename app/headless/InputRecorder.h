#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/math/Vec.h"

struct RecordingHeader;

// Writes a recording: the inputs a run received, one JSON line each in the input timeline's
// format, after a first line that names the run (seed, content digest, version). Every line
// reaches the file at once, so a run that crashes leaves what it got until then.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates the file and writes the first line; false (with a message) when it cannot.
    bool Open(const std::string& path, const RecordingHeader& header, std::string& error);
    bool Active() const { return file != nullptr; }

    // One input at game time `t`: `member` is the rest of the object ("\"key\":\"A\"").
    void Write(double t, std::string_view member);
    void Stick(double t, engine::Vec2 value);

    // Game time as written: whole microseconds, rounded down, so that the time read back is never
    // later than the step it was taken at (and lies far from the step before).
    static std::string Time(double t);
    // A stick value that reads back as the same float.
    static std::string Value(float v);

private:
    std::FILE* file = nullptr;
    std::string path;
    bool failed = false;
};
