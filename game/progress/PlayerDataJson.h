#pragma once

#include <cstdint>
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
    // skipped. Empty for a sound document. Members this build does not know are kept with the
    // object they were in (unknownMembers) and written back after its known ones.
    std::vector<std::string> problems;
    // Bit i is set when the record's i-th member (in document order: HeroData, BattleZone,
    // Inventory, Rooms, MutantsData, MinionsData, PlayerPropertiesValues, PlayerTutorial,
    // GameSetting) had a problem; a fault costs only the member it is in.
    uint32_t damagedMembers = 0;

    bool Clean() const { return data && problems.empty(); }
};

// The save document: compact JSON, members in a fixed order, a property's value stored under
// "<Name>k__BackingField" and a list under its field name.
class PlayerDataJson {
public:
    static std::string ToJson(const PlayerData& data);
    static PlayerDataParseResult Parse(std::string_view text);
    // The record's members, in document order (the bits of damagedMembers).
    static constexpr int MemberCount = 9;
    static std::string_view MemberName(int index);
    // Replaces member `index` of `data` with that of `from`.
    static void TakeMember(PlayerData& data, PlayerData& from, int index);
};
