#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/progress/MutantData.h"

// The mutant kinds that have been looked up, in that order.
class MutantsData {
public:
    // Raised when GetMutantData appends a new kind, and by a mutant that was just recruited.
    inline static engine::StaticEvent<> MutantDataAdded;

    std::vector<std::unique_ptr<MutantData>> mutantDatas;

    // Lookup-or-create: a new kind is appended (level 1, not available) and MutantDataAdded is
    // raised.
    MutantData& GetMutantData(MutantType type);
    // The number of kinds that are available (recruited).
    int32_t Count() const;
    // Whether that kind exists and is available; never creates an entry.
    bool AvialableData(MutantType type) const;
    const std::vector<std::unique_ptr<MutantData>>& MutantDatas() const { return mutantDatas; }
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
