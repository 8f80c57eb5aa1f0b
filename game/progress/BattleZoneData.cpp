/*
 * Advances both level counters with saturation, then notifies listeners.
 */
#include "game/progress/BattleZoneData.h"

#include "game/progress/SaturatingMath.h"

void BattleZoneData::Add() {
    Level = SaturatingAdd(Level, 1);
    TotalLevel = SaturatingAdd(TotalLevel, 1);
    OnAddLevel.Invoke();
}
