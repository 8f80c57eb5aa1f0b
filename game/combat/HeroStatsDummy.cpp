/*
 * Overrides Damage with an empty body that ignores both arguments.
 */
#include "game/combat/HeroStatsDummy.h"

void HeroStatsDummy::Damage(HeroStats* damager, int32_t count) {
    (void)damager;
    (void)count;
}
