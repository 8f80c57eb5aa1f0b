/*
 * Writes the recording's first line in Open and then one line per input through Write, flushing
 * each. Numbers are formatted so that reading them back gives a usable time and the same float.
 * Until Open succeeds, Write does nothing, so callers need not check first.
 */
#include "app/headless/InputRecorder.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/headless/InputTimeline.h"
#include "engine/core/Log.h"

InputRecorder::~InputRecorder() {
    if (file)
        std::fclose(file);
}

bool InputRecorder::Open(const std::string& to, const RecordingHeader& header, std::string& error) {
    file = std::fopen(to.c_str(), "w");
    if (!file) {
        error = to + ": cannot create the recording";
        return false;
    }
    path = to;
    // The ordered type keeps the members in the order they are added here.
    nlohmann::ordered_json first;
    first["seed"] = header.seed;
    first["content"] = header.content;
    first["version"] = header.version;
    if (header.unlockAll)
        first["unlockAll"] = true;
    const std::string line = first.dump() + "\n";
    std::fputs(line.c_str(), file);
    std::fflush(file);
    return true;
}

// For example 1/60 becomes 0.016666, and 3.0 goes from 3.000000 to 3. The small addend keeps a
// product just under a whole microsecond from dropping to the one before.
std::string InputRecorder::Time(double t) {
    const double micros = std::floor(t * 1e6 + 1e-7);
    char text[40];
    std::snprintf(text, sizeof text, "%.6f", micros / 1e6);
    std::string out = text;
    // Stops at the decimal point at the latest, so zeros of the whole part, as in 10, stay.
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    return out;
}

std::string InputRecorder::Value(float v) {
    char text[40];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    std::string out(text, end);
    // The file is read as doubles and narrowed: take the longer form where that would not
    // give the same float back.
    if (ec != std::errc() || static_cast<float>(std::strtod(out.c_str(), nullptr)) != v) {
        auto [end2, ec2] = std::to_chars(text, text + sizeof text, static_cast<double>(v));
        out.assign(text, ec2 == std::errc() ? end2 : text);
    }
    return out;
}

void InputRecorder::Write(double t, std::string_view member) {
    if (!file)
        return;
    std::fprintf(file, "{\"t\":%s,%.*s}\n", Time(t).c_str(), static_cast<int>(member.size()),
                 member.data());
    // A failure is reported once, not for every later input.
    if (std::fflush(file) != 0 && !failed) {
        failed = true;
        engine::Log::Error("cannot write the recording " + path);
    }
}

void InputRecorder::Stick(double t, engine::Vec2 value) {
    Write(t, "\"stick\":[" + Value(value.x) + "," + Value(value.y) + "]");
}
