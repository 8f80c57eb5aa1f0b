#pragma once

#include <cstdint>

#include "engine/math/Curve.h"
#include "game/frame/MutantType.h"

// The DNA price of a mutant kind's next level, by level.
struct MutantBalanceSet {
    ::MutantType MutantType = ::MutantType::None;
    engine::Curve priceCurve;

    // The curve at `level`, truncated toward zero.
    int32_t GetPrice(int32_t level) const;
};
