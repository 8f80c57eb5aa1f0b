/*
 * Changes one room's minion figures through SaturatingAdd; AddCount stores the new count before it
 * invokes OnAddedMinion, AddLevel invokes nothing.
 */
#include "game/progress/MinionData.h"

#include "game/progress/SaturatingMath.h"

void MinionData::AddCount(int32_t n) {
    MinionCount = SaturatingAdd(MinionCount, n);
    OnAddedMinion.Invoke();
}

void MinionData::AddLevel(int32_t n) {
    MinionLevel = SaturatingAdd(MinionLevel, n);
}

CollectedResource& MinionData::GetCollectedResource(ResourceType type) {
    return GetOrAddCollectedResource(collectedResources, type);
}
