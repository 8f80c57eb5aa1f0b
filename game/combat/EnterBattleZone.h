#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/time/Routine.h"

namespace engine {
namespace inject {
class Container;
}
}  // namespace engine
class BarEventZoneCircle;
class BattleZone;
class PlayerController;

// The hub's battle entry: when its zone's ring fills, the level is loaded, the location change
// panel shown, and the hero moved to the level's spawn point 500 ms later.
class EnterBattleZone : public engine::Component {
public:
    BarEventZoneCircle* eventZone = nullptr;

    void Construct(BattleZone* battleZone, PlayerController* player);
    void InjectFrom(engine::inject::Container& c) override;

    // Loads the level, shows the location change panel, teleports the hero 500 ms later.
    void EnterBattle();

    void OnEnable() override;
    void OnDisable() override;

private:
    BattleZone* battleZoneRef = nullptr;
    PlayerController* playerControllerRef = nullptr;
    engine::Subscriptions subscriptions;
};
