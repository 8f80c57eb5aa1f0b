/*
 * Walks JSON text with a single cursor that moves forward as values are taken, checking the
 * grammar on the way. Callers open a container, step through it with NextMember or NextElement,
 * and must take or Skip each value before stepping again. The public calls skip white space and
 * look at the first character, then the Scan methods consume the token. Faults go through Fail,
 * whose stored state makes later calls return at once. The reader keeps a view of the text, so the
 * text must outlive it and the views it returns.
 */
#include "game/progress/JsonTextReader.h"

#include <cstring>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Expects a code up to 0x10FFFF that is no surrogate, which ScanEscape ensures. For example,
// 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

}  // namespace

JsonTextReader::JsonTextReader(std::string_view t) : text(t) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        pos = 3;
}

bool JsonTextReader::Fail(std::string_view what, Failure kind) {
    // The first fault is kept: callers further up may also call Fail while returning, and must not
    // overwrite the real cause.
    if (failure != Failure::None)
        return false;
    failure = kind;
    // Line and column are worked out here by rescanning the text, so sound input pays nothing for
    // them. Columns count bytes, not characters, and include a leading byte order mark.
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < pos && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    error = "line " + std::to_string(line) + ", column " + std::to_string(pos - lineStart + 1) +
            ": " + std::string(what);
    return false;
}

void JsonTextReader::SkipSpace() {
    while (pos < text.size()) {
        char c = text[pos];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return;
        ++pos;
    }
}

// Judges by the first character alone, so "tru" counts as Bool until ScanWord checks it. Passes
// over white space but leaves the value in place. The end of input or a character that starts no
// value is recorded as a fault, not just reported as Invalid.
JsonTextReader::Kind JsonTextReader::Peek() {
    if (failure != Failure::None)
        return Kind::Invalid;
    SkipSpace();
    if (AtEnd()) {
        Fail("unexpected end of input; expected a value");
        return Kind::Invalid;
    }
    char c = text[pos];
    switch (c) {
        case '{':
            return Kind::Object;
        case '[':
            return Kind::Array;
        case '"':
            return Kind::String;
        case 't':
        case 'f':
            return Kind::Bool;
        case 'n':
            return Kind::Null;
        default:
            break;
    }
    if (c == '-' || IsDigit(c))
        return Kind::Number;
    // Printable ASCII is shown as itself; other bytes are given by number so that the message
    // stays readable.
    if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) {
        Fail(std::string("unexpected character '") + c + "'; expected a value");
    } else {
        Fail("unexpected byte " + std::to_string(static_cast<unsigned char>(c)) +
             "; expected a value");
    }
    return Kind::Invalid;
}

bool JsonTextReader::Open(char bracket) {
    if (failure != Failure::None)
        return false;
    SkipSpace();
    if (AtEnd() || text[pos] != bracket)
        return Fail(std::string("expected '") + bracket + "'");
    // With MaxDepth at 64, the 64th nested container opens and the 65th fails as TooDeep.
    if (depth == MaxDepth)
        return Fail("nested deeper than " + std::to_string(MaxDepth) + " levels", Failure::TooDeep);
    ++depth;
    ++pos;
    // One flag serves all levels, because the first step inside a container clears it, even when
    // the container is empty. In [[],1] the inner ']' clears it, so the outer array then expects a
    // comma.
    opened = true;
    return true;
}

bool JsonTextReader::EnterObject() {
    return Open('{');
}

bool JsonTextReader::EnterArray() {
    return Open('[');
}

bool JsonTextReader::NextMember(std::string_view& out) {
    if (failure != Failure::None)
        return false;
    SkipSpace();
    if (AtEnd())
        return Fail("unexpected end of input inside an object");
    if (text[pos] == '}') {
        ++pos;
        --depth;
        opened = false;
        return false;
    }
    if (opened) {
        opened = false;
    } else {
        if (text[pos] != ',')
            return Fail("expected ',' or '}' after an object member");
        // A name must follow the comma, so {"a":1,} fails at the quote check below.
        ++pos;
        SkipSpace();
        if (AtEnd())
            return Fail("unexpected end of input inside an object");
    }
    if (text[pos] != '"')
        return Fail("expected a member name in double quotes");
    const std::size_t nameStart = pos;
    // Names without escapes or non-ASCII characters are taken from the text as they stand.
    std::size_t end = pos + 1;
    while (end < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[end]);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
            break;
        ++end;
    }
    if (end < text.size() && text[end] == '"') {
        out = text.substr(pos + 1, end - pos - 1);
        pos = end + 1;
    } else {
        // The cursor is still on the opening quote, so the name is scanned again from its start
        // and decoded into the member buffer. The next name that needs decoding overwrites that
        // buffer, and with it the view given out here.
        name.clear();
        if (!ScanString(&name))
            return false;
        out = name;
    }
    rawName = text.substr(nameStart, pos - nameStart);
    SkipSpace();
    if (AtEnd() || text[pos] != ':')
        return Fail("expected ':' after a member name");
    // White space may still follow the colon; the calls that take a value skip it.
    ++pos;
    return true;
}

bool JsonTextReader::NextElement() {
    if (failure != Failure::None)
        return false;
    SkipSpace();
    if (AtEnd())
        return Fail("unexpected end of input inside an array");
    if (text[pos] == ']') {
        ++pos;
        --depth;
        opened = false;
        return false;
    }
    // Whether an element really follows is left to the call that reads it: in [1,] the second step
    // returns true with the cursor on ']', which Peek then refuses.
    if (opened) {
        opened = false;
        return true;
    }
    if (text[pos] != ',')
        return Fail("expected ',' or ']' after an array element");
    ++pos;
    return true;
}

// A value that does not fit is no fault, so the caller can still read it another way or Skip it.
bool JsonTextReader::TryInt32(int32_t& out) {
    if (failure != Failure::None)
        return false;
    SkipSpace();
    std::size_t p = pos;
    bool negative = p < text.size() && text[p] == '-';
    if (negative)
        ++p;
    std::size_t first = p;
    int64_t value = 0;
    if (p < text.size() && text[p] == '0') {
        ++p;
    } else {
        // The limit of 11 digits keeps the sum far inside 64 bits. A longer number leaves a digit
        // unread, which the check below refuses, as it does the 7 in 07.
        while (p < text.size() && IsDigit(text[p]) && p - first < 11) {
            value = value * 10 + (text[p] - '0');
            ++p;
        }
    }
    if (p == first || (p < text.size() &&
                       (IsDigit(text[p]) || text[p] == '.' || text[p] == 'e' || text[p] == 'E'))) {
        return false;
    }
    if (negative)
        value = -value;
    // Checked after the sign is applied, so -2147483648 passes and 2147483648 does not.
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int32_t>(value);
    pos = p;
    return true;
}

bool JsonTextReader::TryBool(bool& out) {
    if (failure != Failure::None)
        return false;
    SkipSpace();
    // A shorter remainder simply compares unequal. In "truex" the word is taken and the x is
    // refused by the next step or by Finish.
    if (text.compare(pos, 4, "true") == 0) {
        pos += 4;
        out = true;
        return true;
    }
    if (text.compare(pos, 5, "false") == 0) {
        pos += 5;
        out = false;
        return true;
    }
    return false;
}

// Unlike TryInt32 and TryBool, a value of another kind is a fault here and stops the reader. After
// a fault inside the string, out may hold the part decoded so far.
bool JsonTextReader::ReadString(std::string& out) {
    if (Peek() != Kind::String)
        return Fail("expected a string");
    out.clear();
    return ScanString(&out);
}

std::string_view JsonTextReader::Skip() {
    Kind kind = Peek();
    // Taken after Peek, so the returned text starts at the value itself, without leading white
    // space.
    std::size_t start = pos;
    switch (kind) {
        case Kind::Object: {
            // The result needs no check: if opening fails, for instance by depth, NextMember
            // returns false at once and the loop ends. Each recursive Skip lies inside an opened
            // container, so MaxDepth limits the recursion.
            EnterObject();
            std::string_view member;
            while (NextMember(member))
                Skip();
            break;
        }
        case Kind::Array:
            EnterArray();
            while (NextElement())
                Skip();
            break;
        case Kind::String:
            // Null means check the string without decoding it.
            ScanString(nullptr);
            break;
        case Kind::Number:
            ScanNumber();
            break;
        case Kind::Bool:
            ScanWord(text[pos] == 't' ? "true" : "false");
            break;
        case Kind::Null:
            ScanWord("null");
            break;
        case Kind::Invalid:
            break;
    }
    if (failure != Failure::None)
        return {};
    return text.substr(start, pos - start);
}

// Call this after the top-level value has been taken; a second value, as in {} {}, is a fault.
bool JsonTextReader::Finish() {
    if (failure != Failure::None)
        return false;
    SkipSpace();
    if (!AtEnd())
        return Fail("unexpected text after the document");
    return true;
}

bool JsonTextReader::ScanString(std::string* out) {
    ++pos;  // the opening quote
    while (pos < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[pos]);
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (!ScanEscape(out))
                return false;
        } else if (c < 0x20) {
            return Fail("control character " + std::to_string(c) +
                        " in a string (it must be escaped)");
        } else if (c >= 0x80) {
            if (!ScanUtf8(out))
                return false;
        } else {
            if (out)
                *out += char(c);
            ++pos;
        }
    }
    return Fail("unexpected end of input inside a string");
}

bool JsonTextReader::ScanEscape(std::string* out) {
    // The cursor is on the backslash.
    if (pos + 1 >= text.size())
        return Fail("unexpected end of input inside a string");
    char c = text[pos + 1];
    const char* simple = "\"\\/bfnrt";
    // Runs parallel to the list above: n is at index 5 in one and the line feed at index 5 in the
    // other.
    const char* decoded = "\"\\/\b\f\n\r\t";
    // The test for a zero byte is needed because strchr would find the list's own terminator and
    // take it for a valid escape.
    if (const char* found = c ? std::strchr(simple, c) : nullptr) {
        if (out)
            *out += decoded[found - simple];
        pos += 2;
        return true;
    }
    if (c != 'u')
        return Fail("invalid escape in a string");
    auto hex4 = [&](std::size_t at, uint32_t& code) {
        if (at + 4 > text.size())
            return false;
        code = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            int digit = HexValue(text[i]);
            if (digit < 0)
                return false;
            code = code * 16 + uint32_t(digit);
        }
        return true;
    };
    uint32_t code = 0;
    if (!hex4(pos + 2, code))
        return Fail("\\u must be followed by four hexadecimal digits");
    // Six characters: the backslash, the u and four digits.
    pos += 6;
    if (code >= 0xDC00 && code <= 0xDFFF)
        return Fail("low surrogate \\u escape without a high surrogate before it");
    if (code >= 0xD800 && code <= 0xDBFF) {
        uint32_t low = 0;
        if (text.compare(pos, 2, "\\u") != 0 || !hex4(pos + 2, low) || low < 0xDC00 ||
            low > 0xDFFF) {
            return Fail("high surrogate \\u escape without a low surrogate after it");
        }
        pos += 6;
        // Joins the two halves, ten bits each. For D83D and DE00 this is 0x10000 + 0xF400 + 0x200
        // = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (out)
        AppendUtf8(*out, code);
    return true;
}

bool JsonTextReader::ScanUtf8(std::string* out) {
    // Reads 0 past the end of the text. Zero lies outside each range tested below, so a sequence
    // cut short is refused without a separate length check.
    auto byte = [&](std::size_t i) -> unsigned {
        return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0u;
    };
    unsigned lead = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only begin overlong forms; a stray continuation
    // byte also ends in the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // A smaller second byte would encode a code below 0x10000, which has a shorter form.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return Fail("ill-formed UTF-8 in a string");
    }
    if (byte(1) < low || byte(1) > high)
        return Fail("ill-formed UTF-8 in a string");
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return Fail("ill-formed UTF-8 in a string");
    }
    if (out)
        out->append(text.substr(pos, length));
    pos += length;
    return true;
}

// Checks the form without computing a value, so size does not matter. The cursor must be on a
// character, which Skip ensures by calling Peek first.
bool JsonTextReader::ScanNumber() {
    auto digits = [&] {
        std::size_t start = pos;
        while (pos < text.size() && IsDigit(text[pos]))
            ++pos;
        return pos > start;
    };
    if (text[pos] == '-')
        ++pos;
    // Nothing but a fraction or exponent may follow a leading zero: 012 ends after the 0, and the
    // next step refuses the 1.
    if (pos < text.size() && text[pos] == '0') {
        ++pos;
    } else if (!digits()) {
        return Fail("invalid number: expected a digit");
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!digits())
            return Fail("invalid number: expected a digit after '.'");
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        if (!digits())
            return Fail("invalid number: expected a digit in the exponent");
    }
    return true;
}

bool JsonTextReader::ScanWord(std::string_view word) {
    if (text.compare(pos, word.size(), word) != 0)
        return Fail("invalid literal; expected " + std::string(word));
    pos += word.size();
    return true;
}
