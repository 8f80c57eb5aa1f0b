#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Writes compact JSON straight into one string: no white space, members and elements separated
// by commas as they are added. Member names are written as given, without escaping, so they must
// need none (no quote, backslash or control character).
class JsonTextWriter {
public:
    explicit JsonTextWriter(std::size_t capacity) { out.reserve(capacity); }

    void BeginObject() {
        Separate();
        out += '{';
    }
    void EndObject() { out += '}'; }
    void BeginArray() {
        Separate();
        out += '[';
    }
    void EndArray() { out += ']'; }
    // The name of the member whose value comes next.
    void Key(std::string_view name);
    void Int(int32_t value);
    void Bool(bool value);
    // Members given as their text ("name":value,...), written as they stand after those of the
    // object being written; nothing when empty.
    void RawMembers(std::string_view members) {
        if (members.empty())
            return;
        if (out.back() != '{')
            out += ',';
        out += members;
    }

    const std::string& Text() const { return out; }
    std::string Take() { return std::move(out); }

private:
    // A comma unless the value or member opens its container or follows a member name.
    void Separate() {
        if (!out.empty() && out.back() != '{' && out.back() != '[' && out.back() != ':')
            out += ',';
    }

    std::string out;
};
