/*
 * Keeps zones in named groups and decides from the hero's level which may show their labels. Zones
 * are held as raw pointers and read on every query, so one must be removed before it is destroyed.
 */
#include "game/hub/Hub.h"

#include <cstdint>

#include <algorithm>

#include "game/hub/IEventTrigger.h"
#include "game/progress/PlayerStorage.h"

void Hub::AddTrigger(std::string_view groupName, IEventTrigger* trigger) {
    auto it = eventTriggers.find(groupName);
    if (it == eventTriggers.end())
        it = eventTriggers.emplace(std::string(groupName), std::vector<IEventTrigger*>{}).first;
    std::vector<IEventTrigger*>& list = it->second;
    if (std::find(list.begin(), list.end(), trigger) == list.end())
        list.push_back(trigger);
}

void Hub::RemoveTrigger(IEventTrigger* trigger) {
    // Emptied groups stay in the map, so CanShow still treats them as known.
    for (auto& [name, list] : eventTriggers)
        std::erase(list, trigger);
}

int Hub::HeroLevel() const {
    if (!playerStorageSO || !playerStorageSO->ConcretePlayerData())
        return 1;
    return playerStorageSO->ConcretePlayerData()->HeroData.Level;
}

bool Hub::CanShow(std::string_view group, const IEventTrigger* trigger) const {
    return CanShow(group, trigger, HeroLevel());
}

bool Hub::CanShow(std::string_view group, const IEventTrigger* trigger, int heroLevel) const {
    auto it = eventTriggers.find(group);
    if (it == eventTriggers.end())
        return true;
    if (!trigger)
        return false;
    const IEventTrigger* nearest = nullptr;
    for (const IEventTrigger* t : it->second) {
        int level = t->TargetLevel();
        // The strict comparison keeps the first registered zone on a tie. For a hero at level 2
        // and zones at 5, 5 and 8, only the first 5 shows.
        if (level > heroLevel && (!nearest || level < nearest->TargetLevel()))
            nearest = t;
    }
    if (trigger == nearest)
        return true;
    // Widened so that adding one cannot overflow at the largest int level.
    return int64_t(heroLevel) + 1 >= trigger->TargetLevel();
}
