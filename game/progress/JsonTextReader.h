#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads JSON text value by value without building a tree: the caller walks the document with
// EnterObject/NextMember and EnterArray/NextElement and takes the values it wants; Skip passes
// over any other value, checking it fully. Every part of the text that is walked over is checked
// against the JSON grammar (strings must be well-formed UTF-8). The first fault stops the reader:
// from then on every call returns false or Kind::Invalid, and Error() says what and where.
// Containers may nest at most MaxDepth levels, which also bounds the reader's recursion.
class JsonTextReader {
public:
    static constexpr int MaxDepth = 64;

    enum class Kind : uint8_t { Object, Array, String, Number, Bool, Null, Invalid };
    enum class Failure : uint8_t { None, Syntax, TooDeep };

    // A UTF-8 byte order mark at the start is passed over.
    explicit JsonTextReader(std::string_view text);

    // The kind of the value at the cursor, after any white space.
    Kind Peek();

    // Opens the object at the cursor; false when there is none.
    bool EnterObject();
    // Moves to the next member and gives its name (unescaped; valid until the next call), with
    // the cursor on the member's value. False at the object's end, which it consumes.
    bool NextMember(std::string_view& name);
    // The last member name as it stands in the text, quotes and escapes included.
    std::string_view RawName() const { return rawName; }
    bool EnterArray();
    // True with the cursor on the next element; false at the array's end, which it consumes.
    bool NextElement();

    // Take the value at the cursor when it is of that kind (an integer within 32 bits, without
    // fraction or exponent, for TryInt32); otherwise false with the cursor left in place.
    bool TryInt32(int32_t& out);
    bool TryBool(bool& out);
    // Takes the string at the cursor, unescaped.
    bool ReadString(std::string& out);
    // Passes over the value at the cursor, whatever it is; its text, or empty after a fault.
    std::string_view Skip();
    // Checks that nothing but white space follows; true when the whole text was sound.
    bool Finish();

    Failure Failed() const { return failure; }
    // "line 1, column 17: expected ':' after a member name"
    const std::string& Error() const { return error; }

private:
    bool Fail(std::string_view what, Failure kind = Failure::Syntax);
    bool AtEnd() const { return pos >= text.size(); }
    void SkipSpace();
    bool Open(char bracket);
    // The cursor is on the opening quote; decoded into out when out is not null.
    bool ScanString(std::string* out);
    bool ScanEscape(std::string* out);
    bool ScanUtf8(std::string* out);
    bool ScanNumber();
    bool ScanWord(std::string_view word);

    std::string_view text;
    std::size_t pos = 0;
    int depth = 0;
    // The container just opened has not had a member or element yet.
    bool opened = false;
    Failure failure = Failure::None;
    std::string error;
    std::string name;  // an unescaped member name
    std::string_view rawName;
};
