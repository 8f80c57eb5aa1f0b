/*
 * Turns JSON lines into a list of InputEvent sorted by time, which TakeDue in the header then
 * hands out from front to back. Load only reads the file and passes its text to Parse, which
 * checks and converts one line at a time. The first bad line ends the parse with a message that
 * names the file and line. The events may be used only after Parse has returned true, because
 * sorting is its last step.
 */
#include "app/headless/InputTimeline.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

// Returns false so that a check in Parse can set the message and leave in one statement.
bool Fail(std::string& error, const std::string& file, int line, const std::string& what) {
    error = file + ":" + std::to_string(line) + ": " + what;
    return false;
}

}  // namespace

bool InputTimeline::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the input file";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path, error);
}

bool InputTimeline::Parse(const std::string& text, const std::string& file, std::string& error) {
    // Parsing again replaces the earlier timeline and rewinds it. After a failure the list still
    // holds the events read before the bad line.
    events.clear();
    next = 0;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        // Blank lines are counted too, so the number in a message matches the one in a text
        // editor.
        ++lineNo;
        // getline splits at the line feed only, so a CRLF file leaves a carriage return at the end
        // of each line.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (raw.find_first_not_of(" \t") == std::string::npos)
            continue;
        // With exceptions turned off, malformed text comes back as a discarded value.
        nlohmann::json j = nlohmann::json::parse(raw, nullptr, false);
        if (j.is_discarded())
            return Fail(error, file, lineNo, "not valid JSON");
        if (!j.is_object())
            return Fail(error, file, lineNo, "an input must be a JSON object");
        if (!j.contains("t") || !j["t"].is_number()) {
            return Fail(error, file, lineNo, "\"t\" (game seconds) must be a number");
        }
        InputEvent e;
        e.line = lineNo;
        e.t = j["t"].get<double>();
        if (!std::isfinite(e.t) || e.t < 0) {
            return Fail(error, file, lineNo, "\"t\" must be at least 0");
        }
        int actions = 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const nlohmann::json& v = it.value();
            if (k == "t")
                continue;
            // Counts the members besides "t": {"t":1} gives 0 and {"t":1,"key":"A","pause":true}
            // gives 2, and both are refused after the loop.
            ++actions;
            if (k == "key") {
                if (!v.is_string() || !engine::Keyboard::TryParse(v.get<std::string>(), e.key)) {
                    return Fail(error, file, lineNo,
                                "\"key\" must name a key (Space, A, Q, W, S, D, Up, Down, Left, "
                                "Right, Escape, F3, F11)");
                }
                e.kind = InputEvent::Kind::Key;
            } else if (k == "pause") {
                if (!v.is_boolean())
                    return Fail(error, file, lineNo, "\"pause\" must be true or false");
                e.kind = InputEvent::Kind::Pause;
                e.pause = v.get<bool>();
            } else if (k == "stick") {
                if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
                    return Fail(error, file, lineNo, "\"stick\" must be [x, y]");
                }
                e.kind = InputEvent::Kind::Stick;
                e.stick = engine::Vec2(v[0].get<float>(), v[1].get<float>());
                // Each axis is checked on its own, so a full diagonal such as [1, 1] passes
                // although its length is about 1.41.
                if (!std::isfinite(e.stick.x) || !std::isfinite(e.stick.y) ||
                    std::abs(e.stick.x) > 1.f || std::abs(e.stick.y) > 1.f) {
                    return Fail(error, file, lineNo, "\"stick\" values must lie in [-1, 1]");
                }
            } else if (k == "release") {
                if (!v.is_boolean() || !v.get<bool>()) {
                    return Fail(error, file, lineNo, "\"release\" must be true");
                }
                e.kind = InputEvent::Kind::Release;
            } else if (k == "button") {
                if (!v.is_string() || v.get<std::string>().empty()) {
                    return Fail(error, file, lineNo, "\"button\" must name a button");
                }
                e.kind = InputEvent::Kind::Button;
                e.button = v.get<std::string>();
            } else {
                return Fail(error, file, lineNo, "unknown member \"" + k + "\"");
            }
        }
        if (actions != 1) {
            return Fail(error, file, lineNo,
                        "an input needs exactly one of \"key\", \"pause\", \"stick\", "
                        "\"release\", \"button\"");
        }
        events.push_back(e);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.t < b.t; });
    return true;
}
