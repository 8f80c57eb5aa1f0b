#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The q-quantile (0..1) of the samples, the nearest rank; 0 for none.
inline double Percentile(std::vector<double> samples, double q) {
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    const size_t i = static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(i, samples.size() - 1)];
}

}  // namespace bench
