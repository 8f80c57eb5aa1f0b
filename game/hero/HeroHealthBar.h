#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/frame/WorldType.h"

class HeroStats;

// Shows the hero's health bar while the hero is in a battle level and keeps it hidden in the
// hub. The bar is left shown for the whole battle (the hero's stats do not hide it), so that a
// player sees the hero's health before the hero falls.
class HeroHealthBar : public engine::Component {
public:
    HeroStats* heroStats = nullptr;

    bool InBattle() const { return inBattle; }
    // Shows the bar in a battle level, hides it in the hub.
    void ChangedPlayerPosition(WorldType world);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();

    bool inBattle = false;
    engine::Subscriptions subscriptions;
};
