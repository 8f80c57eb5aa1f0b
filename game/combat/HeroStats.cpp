#include "game/combat/HeroStats.h"

#include <algorithm>
#include <climits>
#include <cstdint>

void HeroStats::Dead(HeroStats* damager) {
    Health = 0;
    IsDead = true;
    OnDeathAction.Invoke(damager);
}

void HeroStats::Config(TeamType team) {
    (void)team;  // the health bar takes its colour from the team
    IsDead = false;
    SetHealth(MaxHealth);
}

void HeroStats::AddHealth(int32_t count) {
    const int64_t raised = static_cast<int64_t>(Health) + count;
    Health = static_cast<int32_t>(std::clamp<int64_t>(raised, INT32_MIN, MaxHealth));
}

void HeroStats::SetHealth(int32_t health) {
    if (health > MaxHealth)
        MaxHealth = health;
    IsDead = health <= 0;
    Health = health;
}

void HeroStats::Damage(HeroStats* damager, int32_t count) {
    if (IsDead)
        return;
    // Computed wide so that a huge hit (or heal) cannot wrap round.
    const int64_t left = static_cast<int64_t>(Health) - count;
    Health = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
    if (Health <= 0) {
        Health = 0;
        Dead(damager);
    }
    OnDamagedAction.Invoke(damager);
}
