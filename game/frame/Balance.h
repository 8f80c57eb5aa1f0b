#pragma once

#include <cstdint>
#include <vector>

#include "game/frame/PropertySet.h"

class PlayerStorage;

// The hero's balance: a property set per upgradable property, sampled at the levels in the
// save record. Sets are looked up by type; the first match wins.
class Balance {
public:
    Balance() = default;
    Balance(const Balance&) = default;
    Balance(Balance&&) = default;
    Balance& operator=(const Balance&) = default;
    Balance& operator=(Balance&&) = default;
    virtual ~Balance() = default;

    // Source of the current levels; set by whoever builds the game.
    PlayerStorage* playerStorageSO = nullptr;
    std::vector<PropertySet> playerPropertySets;

    // The bought level of the property in the save record (1 before a record is loaded).
    virtual int32_t playerLevel(PropertyType type) const;
    const PropertySet* GetPropertySet(PropertyType type) const;
    // The property's value at its bought level (0 without a set for it).
    float GetCurrencyProprtyValue(PropertyType type) const;
    float GetMaxPropertyValue(PropertyType type) const;
    // XP needed for the hero's next level: the Level curve at (hero level + 1), truncated. 0
    // without a Level set.
    int32_t GetNeedXP() const;
    // The same for any hero level.
    int32_t GetNeedXPForLevel(int32_t heroLevel) const;
};
