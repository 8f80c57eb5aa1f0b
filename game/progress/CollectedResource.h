#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/ResourceType.h"

// How much of one resource has been paid so far towards a purchase.
class CollectedResource {
public:
    CollectedResource() = default;
    explicit CollectedResource(::ResourceType type, int32_t count = 0)
        : ResourceType(type), Count(count) {}

    ::ResourceType ResourceType = ::ResourceType::Money;
    int32_t Count = 0;

    void Add(int32_t n);
    void Set(int32_t n) { Count = n; }
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};

// The paid-so-far list of a room, room part, mutant or minion record. Entries live until the
// owner's ClearCollected().
using CollectedResources = std::vector<std::unique_ptr<CollectedResource>>;

// The first entry of that type; a new one with count 0 is appended when there is none.
CollectedResource& GetOrAddCollectedResource(CollectedResources& list, ResourceType type);
