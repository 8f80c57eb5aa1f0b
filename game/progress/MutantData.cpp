/*
 * Stores a mutant's new level before invoking OnChange, so that listeners read the updated value.
 */
#include "game/progress/MutantData.h"

#include "game/progress/SaturatingMath.h"

void MutantData::AddLevel(int32_t n) {
    Level = SaturatingAdd(Level, n);
    OnChange.Invoke();
}

CollectedResource& MutantData::GetCollectedResource(ResourceType type) {
    return GetOrAddCollectedResource(collectedResources, type);
}
