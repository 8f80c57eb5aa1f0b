/*
 * Keeps a person's health and turns changes to it into bar updates, damage numbers, sounds and
 * events. A hit runs through Damage, which lowers the health, announces the number, calls Dead at
 * zero and then refreshes the bar. Bars that can hide are driven by one routine, restarted by each
 * hit or heal, that shows the bar, waits and hides it if the person is full or dead.
 */
#include "game/combat/HeroStats.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "game/combat/HealthBar.h"
#include "game/combat/HitPointController.h"
#include "game/frame/GameStorage.h"
#include "game/presentation/SoundsStorage.h"

namespace {

// The colour of a number of damage taken by a person of `team`: the warning colour for the
// player's side, the colour of damage dealt for the enemy.
engine::Color DamageColor(const GameStorage& storage, TeamType team) {
    const ::GameParameters& parameters = storage.GameParameters();
    const glm::vec4& c =
        team == TeamType::Enemy ? parameters.ColorDamageDealt : parameters.ColorWarrning;
    return engine::Color{c.x, c.y, c.z, c.w};
}

}  // namespace

void HeroStats::OnCreate() {
    hideRoutine = StartRoutine(HideRoutine());
}

// A bar that can hide is left to the hide routine; this covers the ones that stay visible.
void HeroStats::OnEnable() {
    if (healthBar && !canHideBar)
        healthBar->Show(true);
}

void HeroStats::Dead(HeroStats* damager) {
    Health = 0;
    // Set before OnDeathAction is raised, so a listener that damages this person again is turned
    // away by Damage instead of causing a second death.
    IsDead = true;
    ShowHealthBar(false);
    SoundsStorage::SomeSoundPlayAt(SoundType::Death, transform().position());
    OnDeathAction.Invoke(damager);
}

void HeroStats::Config(TeamType team) {
    configuredTeam = team;
    IsDead = false;
    // SetHealth works out IsDead anew, so a MaxHealth of 0 or less would leave the person dead
    // despite the line above.
    SetHealth(MaxHealth);
    if (healthBar)
        healthBar->SetHealthBarColor(team);
}

void HeroStats::AddHealth(int32_t count) {
    // Summed in 64 bits, then capped: 90 + 25 with a maximum of 100 gives 100. IsDead is not
    // touched here; revival goes through SetHealth or Config.
    const int64_t raised = static_cast<int64_t>(Health) + count;
    Health = static_cast<int32_t>(std::clamp<int64_t>(raised, INT32_MIN, MaxHealth));
    UpdateBar();
    ShowHealthBar();
}

void HeroStats::SetHealth(int32_t health) {
    if (health > MaxHealth)
        MaxHealth = health;
    IsDead = health <= 0;
    Health = health;
    UpdateBar();
}

void HeroStats::Damage(HeroStats* damager, int32_t count) {
    if (IsDead)
        return;
    // Computed wide so that a huge hit (or heal) cannot wrap round.
    const int64_t left = static_cast<int64_t>(Health) - count;
    Health = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
    // Quick hits on this person merge into one growing number.
    if (canPlayHit && HitPoints::HitPointController::PlayTargetHitPointAction.HasListeners()) {
        const engine::Vec3 at =
            transform().position() + engine::kVecUp + engine::Random::InsideUnitSphere() * 1.5f;
        // The number is shown as a change of health: a hit of 30 as -30, a count of -20 as 20.
        // INT32_MIN has no positive counterpart in 32 bits, so it is replaced by INT32_MAX.
        const int shown = count == INT32_MIN ? INT32_MAX : -count;
        HitPoints::HitPointController::PlayTargetHitPointAction.Invoke(
            this, at, shown, DamageColor(*gameStorageSO, configuredTeam), heartSprite, 1.f);
    }
    if (Health <= 0) {
        Health = 0;
        // Death listeners run before the bar is refreshed and before OnDamagedAction, so what
        // follows uses the health they leave behind.
        Dead(damager);
    }
    UpdateBar();
    ShowHealthBar();
    OnDamagedAction.Invoke(damager);
}

void HeroStats::UpdateBar() {
    if (healthBar)
        healthBar->SetHealth(Health, MaxHealth);
}

void HeroStats::ShowHealthBar(bool show) {
    if (!canHideBar || !healthBar)
        return;
    engine::Transform& bar = healthBar->transform();
    // Ends a scaling still in progress, so that an earlier hide cannot switch off a bar that is
    // now being shown.
    engine::Tweens::Kill(&bar);
    if (show) {
        healthBar->Show(true);
        UpdateBar();
        engine::Tweens::Scale(bar, 1.f, BarScaleDuration);
    } else {
        // Captures the bar rather than this, so the callback switches off the bar it scaled even
        // if healthBar has been changed meanwhile.
        HealthBar* target = healthBar;
        engine::Tweens::Scale(bar, 0.f, BarScaleDuration).OnComplete([target] {
            target->Show(false);
        });
    }
}

void HeroStats::ShowHealthBar() {
    if (hideRoutine)
        StopRoutine(hideRoutine);
    // The old handle is dropped even when the object is inactive and no new routine starts, so a
    // later call does not stop a finished one.
    hideRoutine = {};
    if (gameObject().activeInHierarchy())
        hideRoutine = StartRoutine(HideRoutine());
}

engine::Routine HeroStats::HideRoutine() {
    if (Health > 0)
        ShowHealthBar(true);
    co_await engine::WaitRealtime(HideDelay);
    // Judged after the wait, with the health of that moment: with a maximum of 100, a bar at 40
    // stays visible while one at 0 or 100 hides.
    if (Health <= 0 || Health >= MaxHealth)
        ShowHealthBar(false);
}
