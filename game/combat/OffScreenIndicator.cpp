/*
 * Keeps distinct, non-null targets in the order they were added; removing an absent one does
 * nothing.
 */
#include "game/combat/OffScreenIndicator.h"

#include <algorithm>

void OffScreenIndicator::Add(Target* target) {
    if (target && std::find(targets.begin(), targets.end(), target) == targets.end())
        targets.push_back(target);
}

void OffScreenIndicator::Remove(Target* target) {
    std::erase(targets, target);
}
