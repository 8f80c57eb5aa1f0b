/*
 * Loads JSON text and reads it through typed, checked accessors. ParseFile hands the file's bytes
 * to ParseText, which returns the document; a JsonReader then points at one node of it and carries
 * the file name and path used in messages. Stepping into a member or element makes a new reader
 * with a longer path, and every failed check ends in Fail, which throws JsonError with that
 * location. Readers hold a bare pointer to their node, so the document must stay alive and unmoved
 * while they are in use.
 */
#include "engine/storage/JsonReader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::ordered_json;

// The base class is initialised first, so the message is formatted from the three strings before
// they are moved into the fields.
JsonError::JsonError(std::string f, std::string p, std::string m)
    : std::runtime_error(FormatJsonProblem(f, p, m)),
      file(std::move(f)),
      path(std::move(p)),
      message(std::move(m)) {}

std::string FormatJsonProblem(std::string_view file, std::string_view path,
                              std::string_view message) {
    std::string out(file);
    out += ": ";
    if (!path.empty()) {
        out += path;
        out += ": ";
    }
    out += message;
    return out;
}

// Escapes in a single pass, so an inserted '~' is never escaped again: "/x" plus the key "a/b~c"
// gives "/x/a~1b~0c".
std::string JsonPathAppend(std::string_view path, std::string_view key) {
    std::string out(path);
    out += '/';
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string JsonPathAppend(std::string_view path, std::size_t index) {
    std::string out(path);
    out += '/';
    out += std::to_string(index);
    return out;
}

// Keeps messages short: strings are cut after 32 bytes, and arrays, objects and null give only
// their type name.
std::string DescribeJson(const ordered_json& value) {
    switch (value.type()) {
        case ordered_json::value_t::string: {
            std::string s = value.get_ref<const std::string&>();
            if (s.size() > 32)
                s = s.substr(0, 32) + "...";
            return "string \"" + s + "\"";
        }
        case ordered_json::value_t::number_integer:
        case ordered_json::value_t::number_unsigned:
        case ordered_json::value_t::number_float:
            return "number " + value.dump();
        case ordered_json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        default:
            return value.type_name();
    }
}

// Text that does not start with '[' or has no "] " comes back unchanged.
std::string JsonReader::StripExceptionTag(std::string_view what) {
    if (!what.empty() && what.front() == '[') {
        auto close = what.find("] ");
        if (close != std::string_view::npos)
            what.remove_prefix(close + 2);
    }
    return std::string(what);
}

JsonReader::JsonReader(const ordered_json& n, std::string f, std::string p)
    : node(&n), file(std::move(f)), path(std::move(p)) {}

ordered_json JsonReader::ParseFile(const std::filesystem::path& filePath) {
    std::string name = filePath.string();
    std::error_code ec;
    // The error_code overloads report a failed lookup as false instead of throwing
    // filesystem_error, so callers still get a JsonError.
    if (!std::filesystem::is_regular_file(filePath, ec)) {
        throw JsonError(
            name, "",
            std::filesystem::exists(filePath, ec) ? "not a regular file" : "file not found");
    }
    std::ifstream in(filePath, std::ios::binary);
    if (!in)
        throw JsonError(name, "", "cannot be opened for reading");
    std::ostringstream buffer;
    // An empty file sets the fail state on buffer, not the bad state on in, so it passes the check
    // below and ParseText reports it as empty.
    buffer << in.rdbuf();
    if (in.bad())
        throw JsonError(name, "", "read failed");
    return ParseText(buffer.str(), name);
}

ordered_json JsonReader::ParseText(std::string_view text, std::string_view file) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        throw JsonError(std::string(file), "", "the document is empty");
    }
    // Deeper nesting than any content needs is refused before it can cost memory or stack.
    auto bounded = [&](int depth, ordered_json::parse_event_t, ordered_json&) {
        // The parser calls this during parsing, so the limit stops it before the whole document is
        // built. The JsonError thrown here matches neither catch below and reaches the caller with
        // its own message.
        if (depth > MaxNesting) {
            throw JsonError(std::string(file), "",
                            "nested more than " + std::to_string(MaxNesting) + " levels deep");
        }
        return true;
    };
    try {
        return ordered_json::parse(text, bounded);
    } catch (const std::bad_alloc&) {
        throw JsonError(std::string(file), "", "out of memory while reading it");
    } catch (const ordered_json::exception& e) {
        // parse_error, and out_of_range for a number too large for a double ("1e999").
        throw JsonError(std::string(file), "", "not valid JSON: " + StripExceptionTag(e.what()));
    }
}

bool JsonReader::IsObject() const {
    return node->is_object();
}
bool JsonReader::IsArray() const {
    return node->is_array();
}
bool JsonReader::IsNull() const {
    return node->is_null();
}

void JsonReader::ExpectObject() const {
    if (!node->is_object())
        Fail("expected an object, found " + DescribeJson(*node));
}

void JsonReader::ExpectArray() const {
    if (!node->is_array())
        Fail("expected an array, found " + DescribeJson(*node));
}

// Never returns, which is why callers such as Int can end on it without a return value.
void JsonReader::Fail(std::string_view message) const {
    throw JsonError(file, path, std::string(message));
}

// Gives false for a node that is not an object, where Find and operator[] throw. A member holding
// null counts as present.
bool JsonReader::Has(std::string_view key) const {
    return node->is_object() && node->find(key) != node->end();
}

JsonReader JsonReader::operator[](std::string_view key) const {
    ExpectObject();
    auto it = node->find(key);
    if (it == node->end())
        Fail("missing member \"" + std::string(key) + "\"");
    return JsonReader(*it, file, JsonPathAppend(path, key));
}

std::optional<JsonReader> JsonReader::Find(std::string_view key) const {
    ExpectObject();
    auto it = node->find(key);
    if (it == node->end())
        return std::nullopt;
    return JsonReader(*it, file, JsonPathAppend(path, key));
}

// Names come in document order, since ordered_json keeps insertion order.
std::vector<std::string> JsonReader::Keys() const {
    ExpectObject();
    std::vector<std::string> keys;
    for (auto it = node->begin(); it != node->end(); ++it)
        keys.push_back(it.key());
    return keys;
}

std::size_t JsonReader::Size() const {
    ExpectArray();
    return node->size();
}

JsonReader JsonReader::At(std::size_t index) const {
    ExpectArray();
    if (index >= node->size())
        Fail("index " + std::to_string(index) + " out of range");
    return JsonReader((*node)[index], file, JsonPathAppend(path, index));
}

// The parser stores non-negative integers as unsigned and negative ones as signed, so each is
// compared in its own type before narrowing. 3000000000 fails instead of wrapping to a negative
// value, and 1.0 is refused because it is stored as a float.
int32_t JsonReader::Int() const {
    if (node->is_number_integer()) {
        if (node->is_number_unsigned()) {
            auto v = node->get<uint64_t>();
            if (v <= uint64_t(std::numeric_limits<int32_t>::max()))
                return int32_t(v);
        } else {
            auto v = node->get<int64_t>();
            if (v >= std::numeric_limits<int32_t>::min() &&
                v <= std::numeric_limits<int32_t>::max()) {
                return int32_t(v);
            }
        }
        Fail("integer " + node->dump() + " does not fit in 32 bits");
    }
    Fail("expected an integer, found " + DescribeJson(*node));
}

double JsonReader::Double() const {
    if (!node->is_number())
        Fail("expected a number, found " + DescribeJson(*node));
    // Integers are accepted too; those beyond 2^53 may be rounded.
    double v = node->get<double>();
    // A node built in code, rather than parsed, can hold infinity or NaN.
    if (!std::isfinite(v))
        Fail("expected a finite number");
    return v;
}

float JsonReader::Float() const {
    double v = Double();
    // Checked before the cast, because converting an out-of-range double to float is undefined:
    // 1e39 fails here, while a tiny value may round to zero.
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) {
        Fail("number " + node->dump() + " is out of range");
    }
    return float(v);
}

bool JsonReader::Bool() const {
    if (!node->is_boolean())
        Fail("expected true or false, found " + DescribeJson(*node));
    return node->get<bool>();
}

std::string JsonReader::String() const {
    if (!node->is_string())
        Fail("expected a string, found " + DescribeJson(*node));
    return node->get<std::string>();
}

// The fallback covers only an absent member. One that is present but null, of the wrong type or
// out of range still throws, and the other keyed overloads follow the same rule.
int32_t JsonReader::Int(std::string_view key, int32_t fallback) const {
    auto m = Find(key);
    return m ? m->Int() : fallback;
}

float JsonReader::Float(std::string_view key, float fallback) const {
    auto m = Find(key);
    return m ? m->Float() : fallback;
}

bool JsonReader::Bool(std::string_view key, bool fallback) const {
    auto m = Find(key);
    return m ? m->Bool() : fallback;
}

std::string JsonReader::String(std::string_view key, std::string_view fallback) const {
    auto m = Find(key);
    return m ? m->String() : std::string(fallback);
}

}  // namespace engine

namespace engine {

bool JsonReader::IsString() const {
    return Node().is_string();
}

// Throws on a non-object through Keys(). Required members are not checked here: an absent allowed
// name passes.
void JsonReader::ExpectOnly(std::initializer_list<std::string_view> allowed) const {
    for (const std::string& name : Keys()) {
        bool known = false;
        for (std::string_view a : allowed)
            known = known || name == a;
        // Failing through the member's own reader puts its name in the path: an unknown "colour"
        // under "/a" is reported at "/a/colour".
        if (!known)
            (*this)[name].Fail("unknown member \"" + name + "\"");
    }
}

}  // namespace engine
