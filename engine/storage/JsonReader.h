#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A problem in a JSON document, placed by file and JSON path (RFC 6901 pointer):
// what() reads "content/balance.json: /gameParameters/Balance/playerPropertySets/2: message".
class JsonError : public std::runtime_error {
public:
    JsonError(std::string file, std::string path, std::string message);
    const std::string& File() const { return file; }
    const std::string& Path() const { return path; }
    const std::string& Message() const { return message; }

private:
    std::string file;
    std::string path;
    std::string message;
};

// "file: /path: message" ("file: message" at the root when the path is empty).
std::string FormatJsonProblem(std::string_view file, std::string_view path,
                              std::string_view message);
// Appends one member name (escaped as a pointer token) or one array index to a JSON path.
std::string JsonPathAppend(std::string_view path, std::string_view key);
std::string JsonPathAppend(std::string_view path, std::size_t index);
// A short description of a value for messages: "string \"abc\"", "number 1.5", "object".
std::string DescribeJson(const nlohmann::ordered_json& value);

// Reads a JSON document strictly: every accessor checks the type it expects and throws a
// JsonError naming the file and the path of the offending value. A reader refers into the
// document it was made from, which must outlive it.
class JsonReader {
public:
    JsonReader(const nlohmann::ordered_json& node, std::string file, std::string path = "");

    // The parser's message without its "[json.exception.parse_error.101] " tag.
    static std::string StripExceptionTag(std::string_view what);

    // Containers nested deeper than this are refused by ParseFile and ParseText.
    static constexpr int MaxNesting = 128;

    // Parses a whole file; a missing or unreadable file, a syntax error, nesting deeper than
    // MaxNesting or running out of memory throws JsonError.
    static nlohmann::ordered_json ParseFile(const std::filesystem::path& file);
    static nlohmann::ordered_json ParseText(std::string_view text, std::string_view file);

    const std::string& File() const { return file; }
    const std::string& Path() const { return path; }
    const nlohmann::ordered_json& Node() const { return *node; }

    bool IsObject() const;
    bool IsArray() const;
    bool IsNull() const;
    bool IsString() const;

    // Members of an object. operator[] requires the member; Find returns nothing when absent.
    bool Has(std::string_view key) const;
    JsonReader operator[](std::string_view key) const;
    std::optional<JsonReader> Find(std::string_view key) const;
    std::vector<std::string> Keys() const;

    // Elements of an array.
    std::size_t Size() const;
    JsonReader At(std::size_t index) const;

    int32_t Int() const;    // an integer within 32 bits
    double Double() const;  // any finite number
    float Float() const;    // any finite number within float range
    bool Bool() const;
    std::string String() const;

    // Optional members with a default.
    int32_t Int(std::string_view key, int32_t fallback) const;
    float Float(std::string_view key, float fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, std::string_view fallback) const;

    void ExpectObject() const;
    void ExpectArray() const;
    // Fails on the first member that is not one of these (a typo would otherwise pass).
    void ExpectOnly(std::initializer_list<std::string_view> allowed) const;
    [[noreturn]] void Fail(std::string_view message) const;

private:
    const nlohmann::ordered_json* node;
    std::string file;
    std::string path;
};

}  // namespace engine
