/*
 * Turns the text of a settings file into string members and a description of what is wrong with
 * it. Read runs a streaming JSON parse whose events go to TopLevelMembers, which writes straight
 * into the result, so members met before a fault are kept without a document tree. After a fault,
 * Read walks the following lines and gives each to ReadMemberLine, which wraps it in braces and
 * sends it through the same parser and handler.
 */
#include "engine/storage/StoreFileReader.h"

#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"

namespace engine {

namespace {

using Json = nlohmann::json;


// Collects the top-level members of an object as the parser meets them, so that a fault keeps
// what came before it and a repeated key is seen twice. Nested values are only counted.
class TopLevelMembers : public nlohmann::json_sax<Json> {
public:
    explicit TopLevelMembers(StoreFileContents& out) : out(out) {}

    // Handlers for values return true even for an unwanted type, so one wrong value does not stop
    // the parse and the members after it are still collected.
    bool null() override { return Scalar("null"); }
    bool boolean(bool) override { return Scalar("boolean"); }
    bool number_integer(number_integer_t) override { return Scalar("number"); }
    bool number_unsigned(number_unsigned_t) override { return Scalar("number"); }
    bool number_float(number_float_t, const string_t&) override { return Scalar("number"); }
    bool string(string_t& value) override {
        // Depth 1 is directly inside the top level. A string elsewhere goes to Scalar, which
        // reports it at depth 0 and ignores it when nested.
        if (depth == 1) {
            out.members.emplace_back(std::move(pendingKey), std::move(value));
            return true;
        }
        return Scalar("string");
    }
    bool binary(binary_t&) override { return Scalar("binary"); }
    bool start_object(std::size_t) override { return Open(true); }
    // The key arrives before its value, so it is held in pendingKey until the value's event shows
    // where it belongs; nested keys are skipped.
    bool key(string_t& name) override {
        if (depth == 1)
            pendingKey = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    // Keeps the position and the message for Read; returning false ends the parse, and sax_parse
    // then returns false too.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        errorAt = position;
        message = JsonReader::StripExceptionTag(error.what());
        return false;
    }

    // The top level was not an object: what it was.
    const char* notAnObject = nullptr;
    std::size_t errorAt = 0;
    std::string message;

private:
    bool Scalar(const char* kind) {
        if (depth == 0) {
            notAnObject = kind;
        } else if (depth == 1) {
            out.notStrings.push_back(std::move(pendingKey));
        }
        return true;
    }
    // Records the key of a nested value once, before depth rises: {"a": {"b": "c"}} gives "a" in
    // notStrings and no members.
    bool Open(bool object) {
        if (depth == 0 && !object)
            notAnObject = "array";
        else if (depth == 1)
            out.notStrings.push_back(std::move(pendingKey));
        ++depth;
        return true;
    }
    bool Close() {
        --depth;
        return true;
    }

    StoreFileContents& out;
    std::string pendingKey;
    // 0 outside the top-level value, 1 directly inside it, more within nested values.
    int depth = 0;
};

// One line "key": "value" (a trailing comma allowed) as a member, or nothing.
bool ReadMemberLine(std::string_view line, std::pair<std::string, std::string>& member) {
    // Trailing blanks go first, including the \r of a CRLF line ending, so that a comma before
    // them becomes the last character and can be dropped.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    if (!line.empty() && line.back() == ',')
        line.remove_suffix(1);
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] != '"')
        return false;
    // The line  "a": "1",  becomes {"a": "1"}, so the parser deals with escapes and quoting
    // instead of code here.
    std::string object = "{";
    object.append(line.substr(start));
    object += '}';
    StoreFileContents one;
    TopLevelMembers reader(one);
    // Exactly one string member must result: "a": 1 fails through notStrings, and two members on
    // one line fail the size check.
    if (!Json::sax_parse(object, &reader, Json::input_format_t::json, true) || reader.notAnObject ||
        one.members.size() != 1 || !one.notStrings.empty()) {
        return false;
    }
    member = std::move(one.members.front());
    return true;
}

}  // namespace

StoreFileContents StoreFileReader::Read(std::string_view text) {
    StoreFileContents out;
    // Blank text gets a message of its own instead of a parser error.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        out.problem = "the file is empty";
        return out;
    }
    TopLevelMembers reader(out);
    bool sound = false;
    try {
        sound = Json::sax_parse(text, &reader, Json::input_format_t::json, true);
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the file; reported as a problem, it would make
        // Load move a sound file aside.
        throw;
    } catch (const std::exception& e) {
        reader.message = JsonReader::StripExceptionTag(e.what());
        // Placing the fault at the end of the text leaves no later line to recover.
        reader.errorAt = text.size();
    }
    // Checked before sound, because text such as ["x"] is valid JSON. Its strings also sit at
    // depth 1 and were collected as members, hence the clearing.
    if (reader.notAnObject) {
        out.members.clear();
        out.notStrings.clear();
        out.problem =
            std::string("the top level is ") + reader.notAnObject + ", not an object of strings";
        return out;
    }
    if (sound) {
        if (!out.notStrings.empty()) {
            out.problem = std::to_string(out.notStrings.size()) + " value(s) are not strings (";
            // Names at most five keys: with seven wrong values, five are listed and ", ..."
            // follows.
            for (std::size_t i = 0; i < out.notStrings.size() && i < 5; ++i)
                out.problem += (i ? ", \"" : "\"") + out.notStrings[i] + "\"";
            out.problem += out.notStrings.size() > 5 ? ", ...)" : ")";
        }
        return out;
    }
    out.problem = "not valid JSON (" + reader.message + ")";
    // The parser reports the byte after the fault (1-based): resume on the line after it.
    std::size_t at = reader.errorAt > 0 ? reader.errorAt - 1 : 0;
    // The rest of the faulty line is skipped. If the second of three member lines is broken, the
    // first was kept by the parser, the second is lost and the third is recovered. With no newline
    // after the fault, the loop does not run.
    std::size_t next = text.find('\n', at < text.size() ? at : text.size());
    std::size_t recovered = 0;
    while (next != std::string_view::npos) {
        std::size_t begin = next + 1;
        next = text.find('\n', begin);
        std::string_view line = text.substr(
            begin, next == std::string_view::npos ? std::string_view::npos : next - begin);
        std::pair<std::string, std::string> member;
        if (ReadMemberLine(line, member)) {
            // Recovered members follow the earlier ones and may repeat their keys; Load then keeps
            // the first value.
            out.members.push_back(std::move(member));
            ++recovered;
        }
    }
    if (recovered > 0)
        out.problem += "; " + std::to_string(recovered) + " later member(s) recovered line by line";
    return out;
}

}  // namespace engine
