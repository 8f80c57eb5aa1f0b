/*
 * Switches the health bar on or off as the hero changes worlds. PlayerController announces the
 * move, the world type becomes the inBattle flag, and Apply brings the bar into line with it.
 */
#include "game/hero/HeroHealthBar.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/combat/HealthBar.h"
#include "game/combat/HeroStats.h"
#include "game/hero/PlayerController.h"

void HeroHealthBar::OnEnable() {
    subscriptions.Add(PlayerController::ChangedPlayerPositionAction,
                      [this](WorldType world) { ChangedPlayerPosition(world); });
    // inBattle outlives a disable, so enabling again in mid-battle shows the bar without a new
    // event.
    Apply();
}

void HeroHealthBar::OnDisable() {
    subscriptions.Clear();
}

void HeroHealthBar::ChangedPlayerPosition(WorldType world) {
    inBattle = world != WorldType::Hub;
    Apply();
}

void HeroHealthBar::Apply() {
    HealthBar* bar = heroStats ? heroStats->healthBar : nullptr;
    if (!bar)
        return;
    engine::Transform& barTransform = bar->transform();
    // Ends a running tween first, which could otherwise overwrite the scale set below.
    engine::Tweens::Kill(&barTransform);
    bar->Show(inBattle);
    if (!inBattle)
        return;
    barTransform.SetLocalScale(engine::Vec3(1.f));
    bar->SetHealth(heroStats->Health, heroStats->MaxHealth);
    // The hero has just been put down in the level: the bar starts under it instead of sliding
    // there from the hub.
    if (engine::Transform* owner = bar->SaveParent()) {
        const engine::Vec3 at = owner->position();
        barTransform.SetPosition(engine::Vec3(at.x, HealthBar::Height, at.z));
    }
}
