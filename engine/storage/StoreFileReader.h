#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// What StoreFileReader made of the text of a settings file.
struct StoreFileContents {
    // The string members, in the order of the text, a key given twice included.
    std::vector<std::pair<std::string, std::string>> members;
    // Keys whose value is not a string.
    std::vector<std::string> notStrings;
    // Empty when the text is one sound object of strings; otherwise what is wrong with it (the
    // members above are then what could be recovered).
    std::string problem;
};

// Reads the text of a settings file (one JSON object of string values). A sound text is read
// whole. Of a damaged one it keeps every member before the fault and, after the line of the
// fault, every line that holds one whole "key": "value" member, as the store writes them.
class StoreFileReader {
public:
    static StoreFileContents Read(std::string_view text);
};

}  // namespace engine
