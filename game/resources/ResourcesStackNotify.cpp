/*
 * Collects additions per resource type and decides when a type has been quiet long enough to be
 * credited. Adding merges into the type's entry, restarts its quiet time and tells listeners; the
 * owner then polls for a due entry and removes it.
 */
#include "game/resources/ResourcesStackNotify.h"

#include <algorithm>

#include "engine/time/Clock.h"
#include "game/progress/SaturatingMath.h"

namespace {
float Now() {
    return static_cast<float>(engine::Clock::time);
}
}  // namespace

void StackNotify::AddCount(int32_t count) {
    // A pending total that would overflow stops at the limit.
    Count = SaturatingAdd(Count, count);
    // Every addition restarts the wait for the whole entry.
    FirstTime = Now();
}

ResourcesStackNotify::ResourcesStackNotify() {
    // Two resource types exist; reserving keeps additions from allocating during play.
    stackNotifies.reserve(4);
}

void ResourcesStackNotify::AddNotify(ResourceType resourceType, int count) {
    StackNotify* entry = GetStackNotify(resourceType);
    if (!entry)
        entry = &stackNotifies.emplace_back(resourceType);
    // Updated before the event, so listeners already see the new total.
    entry->AddCount(count);
    if (AddedNotifyAction.HasListeners())
        AddedNotifyAction.Invoke(resourceType, count);
}

void ResourcesStackNotify::RemoveNotify(ResourceType resourceType) {
    auto it = std::find_if(stackNotifies.begin(), stackNotifies.end(),
                           [&](const StackNotify& n) { return n.ResourceType == resourceType; });
    if (it != stackNotifies.end())
        stackNotifies.erase(it);
    if (stackNotifies.empty() && CompletedNotifyAction.HasListeners()) {
        CompletedNotifyAction.Invoke();
    }
}

StackNotify* ResourcesStackNotify::GetCompletedNotify() {
    const float now = Now();
    for (StackNotify& n : stackNotifies) {
        // Additions at 1.0 s and 1.2 s make the entry due after 1.5 s, not 1.3 s. The comparison
        // is strict, so exactly 0.3 s is not enough.
        if (now - n.FirstTime > CompletedDelay)
            return &n;
    }
    return nullptr;
}

StackNotify* ResourcesStackNotify::GetStackNotify(ResourceType resourceType) {
    for (StackNotify& n : stackNotifies) {
        if (n.ResourceType == resourceType)
            return &n;
    }
    return nullptr;
}

const StackNotify* ResourcesStackNotify::GetStackNotify(ResourceType resourceType) const {
    for (const StackNotify& n : stackNotifies) {
        if (n.ResourceType == resourceType)
            return &n;
    }
    return nullptr;
}

int ResourcesStackNotify::GetCountInNotify(std::span<const ResourceType> executeResources) {
    // Starts afresh on each call, since the sum is kept in a member.
    resultCount = 0;
    for (const StackNotify& n : stackNotifies) {
        // The list excludes: with Money 5 and DNA 3 pending, passing Money gives 3, and an empty
        // list gives 8.
        if (std::find(executeResources.begin(), executeResources.end(), n.ResourceType) ==
            executeResources.end()) {
            resultCount = SaturatingAdd(resultCount, n.Count);
        }
    }
    return resultCount;
}
