#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "game/frame/ResourceType.h"

// Units of one resource type added to the hero and not yet credited.
class StackNotify {
public:
    StackNotify() = default;
    explicit StackNotify(::ResourceType resType) : ResourceType(resType) {}

    ::ResourceType ResourceType = ::ResourceType::Money;
    int32_t Count = 0;
    // Game clock at the latest addition (the last, not the first, despite the name).
    float FirstTime = 0.f;

    // Adds to Count and moves FirstTime to now.
    void AddCount(int32_t count);
};

// The hero's pending list: per resource type a running total and the time of its latest
// addition. Nothing here is saved and nothing here can be spent.
class ResourcesStackNotify {
public:
    // An entry counts as completed once no addition came for longer than this.
    static constexpr float CompletedDelay = 0.3f;

    ResourcesStackNotify();
    ResourcesStackNotify(const ResourcesStackNotify&) = delete;
    ResourcesStackNotify& operator=(const ResourcesStackNotify&) = delete;

    // In the order in which their types were first added; at most one per type.
    std::vector<StackNotify> stackNotifies;
    engine::Event<ResourceType, int> AddedNotifyAction;
    engine::Event<> CompletedNotifyAction;

    void AddNotify(ResourceType resourceType, int count);
    // Removes the entry of that type; an empty list afterwards raises CompletedNotifyAction
    // (even when nothing was removed).
    void RemoveNotify(ResourceType resourceType);
    // The first entry (list order) whose last addition lies more than 0.3 s back; null if none.
    // The pointer is valid until the list changes.
    StackNotify* GetCompletedNotify();
    StackNotify* GetStackNotify(ResourceType resourceType);
    const StackNotify* GetStackNotify(ResourceType resourceType) const;
    // Sum of the pending counts of the types not listed in executeResources.
    int GetCountInNotify(std::span<const ResourceType> executeResources);

private:
    int resultCount = 0;
};
