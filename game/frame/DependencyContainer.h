#pragma once

#include <utility>
#include <vector>

#include "engine/math/Random.h"

// Static utilities.
class DependencyContainer {
public:
    // Reorders the list in place and returns it: every position i > 0 is swapped with a random
    // earlier position, so with two or more items every item leaves its place (a random cyclic
    // rearrangement; two items always come back reversed). The draws come from the shared source,
    // one per position after the first.
    template <typename T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            size_t j =
                i == 0 ? 0 : static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i)));
            std::swap(list[i], list[j]);
        }
        return list;
    }
};
