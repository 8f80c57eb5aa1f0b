#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

// A stretch of a label drawn in one style. Unset fields take the label's own colour and size.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    std::optional<int> size;
    bool operator==(const TextRun&) const = default;
};

// The label markup: <color=name>, <color=#RGB>, <color=#RGBA>, <color=#RRGGBB>,
// <color=#RRGGBBAA> ... </color> and <size=N> ... </size>, nested. A tag that is not one of
// these, a value that does not parse, a closing tag without its opening (or closing across
// another open tag) and an opening tag that is never closed are all shown as plain text.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view markup);
    // The text as shown: the recognised tags removed, everything else kept.
    static std::string Strip(std::string_view markup);
    // Colour names the markup knows ("red", "green", "white", ...), or none.
    static std::optional<Color> NamedColor(std::string_view name);
    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA", or none.
    static std::optional<Color> HexColor(std::string_view hex);
};

}  // namespace engine
