#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Curve.h"
#include "game/frame/PropertyType.h"
#include "game/frame/ResourceType.h"

// The balance of one upgradable hero property: its value per upgrade level and the price of the
// upgrade bought at each level. Levels are curve times (level 3 is time 3.0). For Level, the
// value curve is the experience table: XP needed to reach each hero level.
class PropertySet {
public:
    PropertyType PlayerPropertyType = PropertyType::Force;
    std::string PropertyIcon;
    std::string Title;
    std::string CaptionFormatString;
    engine::Curve BalanceCurve;
    ResourceType NeedResourceType = ResourceType::Money;
    engine::Curve PriceCurve;

    float GetValueByLevel(int32_t level) const;
    // The price of going from level to level + 1, truncated toward zero.
    int32_t GetPrice(int32_t level) const;
    float GetMinValue() const;
    float GetMaxValue() const;
    // True from the time of the value curve's last key on.
    bool IsMaxLevel(int32_t level) const;
};

// Truncates a curve value toward zero into 32 bits (prices, XP requirements, damage), saturating
// at the limits.
int32_t TruncateToInt(float value);
