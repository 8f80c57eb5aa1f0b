#pragma once

#include "game/combat/HeroStats.h"

// Health of a training dummy: hits do nothing, so it never loses health, shows no number and
// raises no event.
class HeroStatsDummy : public HeroStats {
public:
    void Damage(HeroStats* damager, int32_t count) override;
};
