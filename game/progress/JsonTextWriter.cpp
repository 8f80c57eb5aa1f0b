#include "game/progress/JsonTextWriter.h"

#include <charconv>

void JsonTextWriter::Key(std::string_view name) {
    Separate();
    out += '"';
    out += name;
    out += "\":";
}

void JsonTextWriter::Int(int32_t value) {
    Separate();
    char digits[12];
    // 12 characters hold every 32-bit value, so the conversion cannot run out of room.
    out.append(digits, std::to_chars(digits, digits + sizeof(digits), value).ptr);
}

void JsonTextWriter::Bool(bool value) {
    Separate();
    out += value ? "true" : "false";
}
