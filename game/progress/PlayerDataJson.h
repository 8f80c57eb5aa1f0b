#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/PlayerData.h"

// What Parse made of a stored document.
struct PlayerDataParseResult {
    // The record read; null when the text is no save record at all (not JSON, nested more than
    // 64 levels deep, not an object, or an object without any of the record's members).
    std::unique_ptr<PlayerData> data;
    // One line per problem, each naming the JSON path of the member concerned. A missing or
    // mistyped member takes its new-record default; an entry of a list that is not an object is
    // skipped. Empty for a sound document (unknown extra members are ignored).
    std::vector<std::string> problems;

    bool Clean() const { return data && problems.empty(); }
};

// The save document: compact JSON, members in a fixed order, a property's value stored under
// "<Name>k__BackingField" and a list under its field name.
class PlayerDataJson {
public:
    static std::string ToJson(const PlayerData& data);
    static PlayerDataParseResult Parse(std::string_view text);
};
