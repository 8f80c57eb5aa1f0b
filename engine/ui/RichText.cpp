/*
 * Turns label markup into runs of text that share one colour and size. Parse cuts the markup into
 * tokens, pairs opening tags with closing ones, then walks the tokens with one stack per style,
 * whose top is the current colour or size. Tokens hold offsets into the markup, so a tag left
 * without a partner can be put back as text exactly as written. Pairing has to finish before the
 * walk, because an opening tag counts only once its closing tag is found.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace engine {

namespace {

enum class TokenKind { Text, OpenColor, CloseColor, OpenSize, CloseSize };

struct Token {
    TokenKind kind = TokenKind::Text;
    size_t begin = 0;
    size_t end = 0;  // one past the last character, in the markup
    Color color;
    int size = 0;
    // Set by MatchTags on both halves of a pair; a tag where it stays false is shown as text.
    bool matched = false;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for negative values other than EOF, and a plain
        // char can be negative.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

std::string_view Unquote(std::string_view v) {
    // Needs two characters, so that a lone quote is not taken as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

Color FromBytes(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return Color{r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

// Reads the inside of "<...>" as a tag; false when it is not one the markup knows.
bool ReadTag(std::string_view inner, Token& token) {
    if (EqualsNoCase(inner, "/color")) {
        token.kind = TokenKind::CloseColor;
        return true;
    }
    if (EqualsNoCase(inner, "/size")) {
        token.kind = TokenKind::CloseSize;
        return true;
    }
    if (StartsWithNoCase(inner, "color=")) {
        std::string_view value = Unquote(inner.substr(6));
        std::optional<Color> c = !value.empty() && value.front() == '#'
                                     ? RichText::HexColor(value)
                                     : RichText::NamedColor(value);
        if (!c)
            return false;
        token.kind = TokenKind::OpenColor;
        token.color = *c;
        return true;
    }
    if (StartsWithNoCase(inner, "size=")) {
        std::string_view value = Unquote(inner.substr(5));
        // At most six digits keeps the number at 999999 or below, so the sum in the loop cannot
        // overflow an int.
        if (value.empty() || value.size() > 6)
            return false;
        int size = 0;
        for (char c : value) {
            if (c < '0' || c > '9')
                return false;
            size = size * 10 + (c - '0');
        }
        // Only zero is turned away here, as a minus sign has already failed the digit test.
        if (size <= 0)
            return false;
        token.kind = TokenKind::OpenSize;
        token.size = size;
        return true;
    }
    return false;
}

// Splits the markup into tokens that cover it from start to end without gaps. textStart marks the
// first character not yet in a token.
std::vector<Token> Tokenize(std::string_view markup) {
    std::vector<Token> tokens;
    size_t textStart = 0;
    size_t i = 0;
    auto flushText = [&](size_t upTo) {
        if (upTo > textStart)
            tokens.push_back(Token{TokenKind::Text, textStart, upTo, {}, 0, false});
    };
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        size_t close = markup.find('>', i + 1);
        size_t nextOpen = markup.find('<', i + 1);
        // Another '<' before the '>' means this one cannot open a tag; moving on by one character
        // lets the later '<' be tried.
        if (close == std::string_view::npos ||
            (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;  // a lone '<': plain text
            continue;
        }
        Token tag;
        if (!ReadTag(markup.substr(i + 1, close - i - 1), tag)) {
            // textStart stays put, so the unknown tag joins the text around it in one token.
            i = close + 1;  // not a known tag: stays part of the text
            continue;
        }
        flushText(i);
        tag.begin = i;
        tag.end = close + 1;
        tokens.push_back(tag);
        i = close + 1;
        textStart = i;
    }
    flushText(markup.size());
    return tokens;
}

// Pairs tags through a stack holding the indices of open tags. A closing tag looks only at the
// top: for color, size, /color, /size in that order, /color finds size on top and stays unmatched,
// /size pairs with size, and color is left open and unmatched.
void MatchTags(std::vector<Token>& tokens) {
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.kind == TokenKind::OpenColor || t.kind == TokenKind::OpenSize) {
            open.push_back(i);
        } else if (t.kind == TokenKind::CloseColor || t.kind == TokenKind::CloseSize) {
            TokenKind wanted =
                t.kind == TokenKind::CloseColor ? TokenKind::OpenColor : TokenKind::OpenSize;
            if (!open.empty() && tokens[open.back()].kind == wanted) {
                tokens[open.back()].matched = true;
                t.matched = true;
                open.pop_back();
            }
        }
    }
}

}  // namespace

std::optional<Color> RichText::NamedColor(std::string_view name) {
    struct Named {
        const char* name;
        uint32_t rgb;
    };
    static constexpr std::array<Named, 23> kColors{{
        {"aqua", 0x00ffff},    {"black", 0x000000},     {"blue", 0x0000ff},
        {"brown", 0xa52a2a},   {"cyan", 0x00ffff},      {"darkblue", 0x0000a0},
        {"fuchsia", 0xff00ff}, {"green", 0x008000},     {"grey", 0x808080},
        {"gray", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000},    {"navy", 0x000080},
        {"olive", 0x808000},   {"orange", 0xffa500},    {"purple", 0x800080},
        {"red", 0xff0000},     {"silver", 0xc0c0c0},    {"teal", 0x008080},
        {"white", 0xffffff},   {"yellow", 0xffff00},
    }};
    for (const Named& n : kColors) {
        if (EqualsNoCase(name, n.name)) {
            // Orange, 0xffa500, splits into 255, 165 and 0.
            return FromBytes((n.rgb >> 16) & 0xff, (n.rgb >> 8) & 0xff, n.rgb & 0xff, 255);
        }
    }
    return std::nullopt;
}

std::optional<Color> RichText::HexColor(std::string_view hex) {
    if (hex.empty() || hex.front() != '#')
        return std::nullopt;
    hex.remove_prefix(1);
    std::array<int, 8> d{};
    // The length is checked before the loop, which would otherwise write past the eight slots of
    // d.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    for (size_t i = 0; i < hex.size(); ++i) {
        d[i] = HexDigit(hex[i]);
        if (d[i] < 0)
            return std::nullopt;
    }
    auto byte = [&](size_t hi, size_t lo) { return static_cast<uint32_t>(d[hi] * 16 + d[lo]); };
    switch (hex.size()) {
        case 3:
            // One digit used twice fills a byte: f gives 15 * 16 + 15 = 255, and 8 gives 136.
            return FromBytes(byte(0, 0), byte(1, 1), byte(2, 2), 255);
        case 4:
            return FromBytes(byte(0, 0), byte(1, 1), byte(2, 2), byte(3, 3));
        case 6:
            return FromBytes(byte(0, 1), byte(2, 3), byte(4, 5), 255);
        default:
            return FromBytes(byte(0, 1), byte(2, 3), byte(4, 5), byte(6, 7));
    }
}

std::vector<TextRun> RichText::Parse(std::string_view markup) {
    std::vector<Token> tokens = Tokenize(markup);
    MatchTags(tokens);
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    std::vector<int> sizes;
    bool styleChanged = true;
    for (const Token& t : tokens) {
        // An unmatched tag is handled like text and takes the style around it.
        bool literal = t.kind == TokenKind::Text || !t.matched;
        if (!literal) {
            switch (t.kind) {
                case TokenKind::OpenColor:
                    colors.push_back(t.color);
                    break;
                case TokenKind::CloseColor:
                    // The stack cannot be empty here: a matched closing tag has its opening tag
                    // earlier in the list. Popping brings back the enclosing colour, if there is
                    // one.
                    colors.pop_back();
                    break;
                case TokenKind::OpenSize:
                    sizes.push_back(t.size);
                    break;
                case TokenKind::CloseSize:
                    sizes.pop_back();
                    break;
                case TokenKind::Text:
                    break;
            }
            styleChanged = true;
            continue;
        }
        std::optional<Color> color;
        if (!colors.empty())
            color = colors.back();
        std::optional<int> size;
        if (!sizes.empty())
            size = sizes.back();
        // A new run starts only when the style really differs, so a pair with nothing inside does
        // not split the text. styleChanged begins as true and runs as empty, so the first literal
        // token creates the run that back() needs below.
        if (styleChanged &&
            (runs.empty() || runs.back().color != color || runs.back().size != size)) {
            runs.push_back(TextRun{std::string(), color, size});
        }
        styleChanged = false;
        runs.back().text.append(markup.substr(t.begin, t.end - t.begin));
    }
    return runs;
}

std::string RichText::Strip(std::string_view markup) {
    std::string plain;
    // Going through Parse keeps unknown and unmatched tags in the plain text, just as they are
    // shown.
    for (const TextRun& run : Parse(markup))
        plain += run.text;
    return plain;
}

}  // namespace engine
