/*
 * Updates the fields before raising events, so listeners read the new values.
 */
#include "game/progress/HeroData.h"

#include "game/progress/SaturatingMath.h"

void HeroData::AddXP(int32_t xp) {
    XP = SaturatingAdd(XP, xp);
    ChangedXP.Invoke(xp);
}

void HeroData::AddLevel(int32_t n) {
    Level = SaturatingAdd(Level, n);
    XP = 0;
    ChangedXP.Invoke(0);
    ChangedLevel.Invoke();
}
