/*
 * Prices a level by sampling a curve and dropping the fraction: 12.9 gives 12.
 */
#include "game/ui/MutantBalanceSet.h"

#include "game/frame/PropertySet.h"

int32_t MutantBalanceSet::GetPrice(int32_t level) const {
    return TruncateToInt(priceCurve.Evaluate(static_cast<float>(level)));
}
