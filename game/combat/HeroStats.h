#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "engine/time/Routine.h"
#include "game/frame/TeamType.h"

class GameStorage;
class HealthBar;

// Health of a person, with its damage and death rules.
class HeroStats : public engine::Component {
public:
    // Colours the damage numbers (required whenever canPlayHit).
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
    ::HealthBar* healthBar = nullptr;
    // Sprite name shown beside the damage number.
    std::string heartSprite;

    // The team of the latest Config: the damage numbers of the player's side (Union) are in
    // the warning colour, those of the enemy in the colour of damage dealt.
    TeamType ConfiguredTeam() const { return configuredTeam; }

    // Idle bars hide this long (real time) after the last change of a full or dead person.
    static constexpr float HideDelay = 3.f;
    static constexpr float BarScaleDuration = 0.3f;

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
    // Shows (scale to 1) or hides (scale to 0, then off) the bar; only while canHideBar.
    virtual void ShowHealthBar(bool show);
    // Restarts the hide routine: shown while alive, hidden 3 s later when full or dead.
    virtual void ShowHealthBar();

    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Routine HideRoutine();
    void UpdateBar();
    engine::RoutineHandle hideRoutine;
    TeamType configuredTeam = TeamType::Union;
};
