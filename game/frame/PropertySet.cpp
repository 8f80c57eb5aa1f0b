/*
 * Reads the value and price curves with the level as curve time, and turns curve results into
 * whole numbers.
 */
#include "game/frame/PropertySet.h"

#include <cmath>
#include <limits>

int32_t TruncateToInt(float value) {
    if (std::isnan(value))
        return 0;
    double t = std::trunc(double(value));
    // The limits are tested before the cast, because converting an out-of-range value is
    // undefined: 3e9 gives 2147483647, while -2.7 simply becomes -2.
    if (t >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (t <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(t);
}

float PropertySet::GetValueByLevel(int32_t level) const {
    return BalanceCurve.Evaluate(float(level));
}

int32_t PropertySet::GetPrice(int32_t level) const {
    return TruncateToInt(PriceCurve.Evaluate(float(level)));
}

float PropertySet::GetMinValue() const {
    return BalanceCurve.Evaluate(BalanceCurve.FirstTime());
}

float PropertySet::GetMaxValue() const {
    return BalanceCurve.Evaluate(BalanceCurve.LastTime());
}

bool PropertySet::IsMaxLevel(int32_t level) const {
    return BalanceCurve.LastTime() <= float(level);
}
