#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class IEventTrigger;
class PlayerStorage;

// The laboratory hub: where the hero is placed, and which locked rooms and parts are
// advertised at the hero's current level.
class Hub : public engine::Component {
public:
    // Access to the hero's level (editor).
    PlayerStorage* playerStorageSO = nullptr;
    // Where the hero is placed in the hub.
    engine::Transform* HeroSpawnPoint = nullptr;
    // Zones by group, each list in registration order.
    std::map<std::string, std::vector<IEventTrigger*>, std::less<>> eventTriggers;

    // Appends `trigger` to the group (created when new) unless it is already there.
    void AddTrigger(std::string_view groupName, IEventTrigger* trigger);
    // Removes a zone from every group (a zone that goes away).
    void RemoveTrigger(IEventTrigger* trigger);
    // Whether a zone's label may be shown at the hero's current level: the next milestone
    // above the hero's level always, the others when they need at most one level more.
    bool CanShow(std::string_view group, const IEventTrigger* trigger) const;
    // The same for a given hero level.
    bool CanShow(std::string_view group, const IEventTrigger* trigger, int heroLevel) const;

    // The hero's level from the player record (1 without one).
    int HeroLevel() const;
};
