#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "game/frame/MutantType.h"
#include "game/progress/CollectedResource.h"

// One mutant kind: recruited or not, its level, and what has been paid towards its next level.
// A record made outside the list (kind None, level 0) serves as an empty-slot placeholder and is
// never stored.
class MutantData {
public:
    MutantData() = default;
    explicit MutantData(::MutantType type, int32_t level = 1) : MutantType(type), Level(level) {}
    MutantData(const MutantData&) = delete;
    MutantData& operator=(const MutantData&) = delete;

    // Raised by AddLevel; the mutant of this kind re-applies its level.
    engine::Event<> OnChange;

    ::MutantType MutantType = ::MutantType::Angel;
    bool Avialable = false;
    int32_t Level = 1;
    CollectedResources collectedResources;

    void AddLevel(int32_t n);
    void SetAvialableStatus(bool available) { Avialable = available; }
    CollectedResource& GetCollectedResource(ResourceType type);
    void ClearCollected() { collectedResources.clear(); }
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
