#pragma once

#include <cstdint>
#include <limits>

// Counters of the save record are 32-bit; sums that would overflow stop at the limit instead.
inline int32_t SaturatingAdd(int32_t a, int64_t b) {
    int64_t sum = int64_t(a) + b;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
}
