#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "game/frame/TeamType.h"

class GameStorage;

// Health of a person, with its damage and death rules.
class HeroStats : public engine::Component {
public:
    GameStorage* gameStorageSO = nullptr;
    // Marks the hero's own stats; nothing depends on it.
    bool IsPlayer = false;
    int32_t MaxHealth = 100;
    int32_t Health = 100;
    bool IsDead = false;
    bool canPlayHit = true;
    bool canHideBar = true;
    int32_t XpDamage = 1;
    int32_t XpKill = 5;
    int32_t MoneyKill = 2;

    // After every hit (also the killing one, after OnDeathAction), with the damager.
    engine::Event<HeroStats*> OnDamagedAction;
    // When health reaches 0 through a hit, with the killer.
    engine::Event<HeroStats*> OnDeathAction;

    // Health 0, dead, and OnDeathAction.
    virtual void Dead(HeroStats* damager);
    // Alive again at full health, the bar coloured for the team.
    virtual void Config(TeamType team);
    virtual void AddHealth(int32_t count);
    // Raises the maximum when health exceeds it; health 0 or less marks the person dead without
    // raising OnDeathAction.
    virtual void SetHealth(int32_t health);
    // A dead person takes no damage and raises nothing.
    virtual void Damage(HeroStats* damager, int32_t count);
    virtual void DamagePushFrom(engine::Vec3 fromPosition) { (void)fromPosition; }
};
