/*
 * Turns saved levels into numbers by sampling the curves of the matching property set. Property
 * values use the bought level from playerLevel, while the XP requirement uses the hero's own
 * level. Both fall back to level 1 without a record, and a missing set is logged and gives 0.
 */
#include "game/frame/Balance.h"

#include "engine/core/Log.h"
#include "game/progress/PlayerStorage.h"

int32_t Balance::playerLevel(PropertyType type) const {
    if (!playerStorageSO || !playerStorageSO->ConcretePlayerData())
        return 1;
    return playerStorageSO->ConcretePlayerData()->PlayerPropertiesValues.GetPropertyLevel(type);
}

// The result points into playerPropertySets, so it must not be kept across a change to that
// vector.
const PropertySet* Balance::GetPropertySet(PropertyType type) const {
    for (const PropertySet& set : playerPropertySets) {
        if (set.PlayerPropertyType == type)
            return &set;
    }
    return nullptr;
}

float Balance::GetCurrencyProprtyValue(PropertyType type) const {
    const PropertySet* set = GetPropertySet(type);
    if (!set) {
        engine::Log::Error(std::string("Balance has no property set for ") + ToString(type));
        return 0.f;
    }
    return set->GetValueByLevel(playerLevel(type));
}

float Balance::GetMaxPropertyValue(PropertyType type) const {
    const PropertySet* set = GetPropertySet(type);
    if (!set) {
        engine::Log::Error(std::string("Balance has no property set for ") + ToString(type));
        return 0.f;
    }
    return set->GetMaxValue();
}

int32_t Balance::GetNeedXP() const {
    int32_t heroLevel = 1;
    if (playerStorageSO && playerStorageSO->ConcretePlayerData()) {
        heroLevel = playerStorageSO->ConcretePlayerData()->HeroData.Level;
    }
    return GetNeedXPForLevel(heroLevel);
}

int32_t Balance::GetNeedXPForLevel(int32_t heroLevel) const {
    const PropertySet* set = GetPropertySet(PropertyType::Level);
    if (!set) {
        engine::Log::Error("Balance has no property set for Level");
        return 0;
    }
    // The curve is keyed by the level being reached: a level-1 hero samples it at 2, and a value
    // of 149.9 there becomes 149.
    return TruncateToInt(set->BalanceCurve.Evaluate(float(heroLevel) + 1.f));
}
