/*
 * Reads a JSON-lines timeline into a list of events ordered by time, plus an optional header when
 * the file is a recording. Load takes the text from a file and hands it to Parse, which resets the
 * state and lets Read check it line by line. The first problem ends the reading with a message
 * naming file and line, and Parse then drops what was read so far. TakeDue later walks the list
 * with the index that Parse sets back to zero.
 */
#include "app/headless/InputTimeline.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/headless/CommandLine.h"

namespace {

// Returns false so that a caller can report and leave in one statement. The message looks like
// "run.jsonl:3: not valid JSON".
bool Fail(std::string& error, const std::string& file, int line, const std::string& what) {
    error = file + ":" + std::to_string(line) + ": " + what;
    return false;
}

// Stream formatting keeps times short in messages: 12.5 stays 12.5, where std::to_string would
// give 12.500000.
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The first line of a recording; false with the problem in `what`.
bool ParseHeader(const nlohmann::json& j, RecordingHeader& out, std::string& what) {
    // Goes through the members that are there, so a misspelt one is refused; whether the required
    // ones are present is checked after the loop.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = it.value();
        if (k == "seed") {
            // Compared as 64 bits before narrowing: 4294967296 is refused instead of wrapping to
            // 0. Negative numbers and fractions such as 7.5 fail the unsigned test.
            if (!v.is_number_unsigned() ||
                v.get<uint64_t>() > std::numeric_limits<uint32_t>::max()) {
                what = "\"seed\" must be a whole number from 0 to 4294967295";
                return false;
            }
            out.seed = static_cast<uint32_t>(v.get<uint64_t>());
        } else if (k == "content" || k == "version") {
            if (!v.is_string() || v.get<std::string>().empty() ||
                v.get<std::string>().size() > 128) {
                what = "\"" + k + "\" must be a short text";
                return false;
            }
            (k == "content" ? out.content : out.version) = v.get<std::string>();
        } else if (k == "unlockAll") {
            if (!v.is_boolean()) {
                what = "\"unlockAll\" must be true or false";
                return false;
            }
            out.unlockAll = v.get<bool>();
        } else {
            what = "unknown member \"" + k + "\" in the recording's first line";
            return false;
        }
    }
    // "unlockAll" may be left out and then stays false.
    if (!j.contains("seed") || !j.contains("content") || !j.contains("version")) {
        what = "a recording's first line names \"seed\", \"content\" and \"version\"";
        return false;
    }
    return true;
}

}  // namespace

bool InputTimeline::Load(const std::string& path, std::string& error) {
    // Binary mode keeps the bytes as they are; Read removes the carriage returns of Windows line
    // ends itself.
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
    events.clear();
    header.reset();
    next = 0;
    if (!Read(text, file, error)) {
        events.clear();
        header.reset();
        return false;
    }
    return true;
}

bool InputTimeline::Read(const std::string& text, const std::string& file, std::string& error) {
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    bool first = true;
    double last = 0;
    while (std::getline(lines, raw)) {
        // Blank lines count too, so the numbers in messages match those in an editor.
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (raw.find_first_not_of(" \t") == std::string::npos)
            continue;
        // With exceptions switched off, bad JSON comes back as a discarded value, tested next.
        nlohmann::json j = nlohmann::json::parse(raw, nullptr, false);
        if (j.is_discarded())
            return Fail(error, file, lineNo, "not valid JSON");
        if (!j.is_object())
            return Fail(error, file, lineNo, "an input must be a JSON object");
        // Blank lines have been skipped by now, so a header may follow some of them and still be
        // first.
        const bool wasFirst = first;
        first = false;
        // A line with both "t" and "seed" is not a header: it goes on as an input and is refused
        // there for its unknown member.
        if (!j.contains("t") && j.contains("seed")) {
            if (!wasFirst) {
                return Fail(
                    error, file, lineNo,
                    "only the first line may describe a recording (\"seed\" without \"t\")");
            }
            RecordingHeader h;
            h.line = lineNo;
            std::string what;
            if (!ParseHeader(j, h, what))
                return Fail(error, file, lineNo, what);
            header = h;
            continue;
        }
        if (!j.contains("t") || !j["t"].is_number()) {
            return Fail(error, file, lineNo, "\"t\" (game seconds) must be a number");
        }
        InputEvent e;
        e.line = lineNo;
        e.t = j["t"].get<double>();
        // Checked before the order test, since a NaN would compare false with everything and slip
        // through.
        if (!std::isfinite(e.t) || e.t < 0 || e.t > CommandLine::MaxSeconds) {
            return Fail(error, file, lineNo, "\"t\" must lie from 0 to a year of seconds");
        }
        // Equal times pass and keep their file order. A time of 2 after one of 3 is refused,
        // because TakeDue stops at the first event not yet due and relies on rising times.
        if (e.t < last) {
            return Fail(error, file, lineNo,
                        "the time goes backwards (" + Number(e.t) + " after " + Number(last) +
                            "): inputs are listed in the order they happen");
        }
        last = e.t;
        // Counts the members besides "t". {"t":1} gives 0 and {"t":1,"key":"A","pause":true} gives
        // 2; both are refused below, so it does not matter that a second action overwrites the
        // kind of the first.
        int actions = 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const nlohmann::json& v = it.value();
            if (k == "t")
                continue;
            ++actions;
            if (k == "key") {
                if (!v.is_string() || !engine::Keyboard::TryParse(v.get<std::string>(), e.key)) {
                    return Fail(error, file, lineNo,
                                "\"key\" must name a key (Space, A, Q, W, S, D, Up, Down, Left, "
                                "Right, Escape, F3, F11)");
                }
                e.kind = InputEvent::Kind::Key;
            } else if (k == "pause" || k == "focus") {
                if (!v.is_boolean())
                    return Fail(error, file, lineNo, "\"" + k + "\" must be true or false");
                e.kind = k == "pause" ? InputEvent::Kind::Pause : InputEvent::Kind::Focus;
                e.on = v.get<bool>();
            } else if (k == "stick") {
                // Type and size are tested before the elements are read.
                if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
                    return Fail(error, file, lineNo, "\"stick\" must be [x, y]");
                }
                const double x = v[0].get<double>(), y = v[1].get<double>();
                // Each axis is checked alone, as a double before narrowing, so [1, 1] is accepted
                // although its length is about 1.41.
                if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1.0 ||
                    std::abs(y) > 1.0) {
                    return Fail(error, file, lineNo, "\"stick\" values must lie in [-1, 1]");
                }
                e.kind = InputEvent::Kind::Stick;
                e.stick = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
            } else if (k == "release" || k == "quit") {
                // False is refused, as these inputs have no opposite.
                if (!v.is_boolean() || !v.get<bool>()) {
                    return Fail(error, file, lineNo, "\"" + k + "\" must be true");
                }
                e.kind = k == "release" ? InputEvent::Kind::Release : InputEvent::Kind::Quit;
            } else if (k == "button" || k == "press") {
                // The limit counts bytes and holds for names as well as paths.
                if (!v.is_string() || v.get<std::string>().empty() ||
                    v.get<std::string>().size() > kMaxPath) {
                    return Fail(error, file, lineNo,
                                k == "button" ? "\"button\" must name a button"
                                              : "\"press\" must give a button's scene path "
                                                "(\"Canvas/StorePanel/Container/CloseButton\")");
                }
                e.kind = k == "button" ? InputEvent::Kind::Button : InputEvent::Kind::Press;
                e.button = v.get<std::string>();
            } else {
                return Fail(error, file, lineNo, "unknown member \"" + k + "\"");
            }
        }
        if (actions != 1) {
            return Fail(error, file, lineNo,
                        "an input needs exactly one of \"key\", \"pause\", \"focus\", \"stick\", "
                        "\"release\", \"press\", \"button\", \"quit\"");
        }
        events.push_back(std::move(e));
    }
    return true;
}
