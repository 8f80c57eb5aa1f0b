#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Collider;
class Transform;
namespace inject {
class Container;
}
}  // namespace engine

class Level;
class LevelStorage;
class LevelTracker;
class PlayerController;
class PlayerStorage;
class UnionsZone;

// The battle of the scene: builds the current level under levelContainer, places the allies,
// and starts the fight when the hero walks into its trigger volume (a sphere trigger on the
// same object). Scene singleton.
class BattleZone : public engine::Component {
public:
    // Raised when a fight starts (the level tracker empties its tally).
    inline static engine::StaticEvent<> BeginBattleAction;

    // Set in the scene.
    LevelStorage* levelStorageSO = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    int32_t baseRewardXP = 50;
    int32_t baseRewardMoney = 25;
    engine::Transform* levelContainer = nullptr;
    UnionsZone* unionsZone = nullptr;

    void Construct(PlayerController* player, LevelTracker* tracker);
    void InjectFrom(engine::inject::Container& c) override;

    // True from the start of the fight until the level ends.
    bool IsLevelStarted() const { return isLevelStarted; }
    // The current level instance; none before the first load (or once it is gone).
    ::Level* Level() const;

    // Replaces the level instance with a fresh copy of the current template, arms it, places
    // the allies and reports the level start. Returns the new level.
    ::Level* LoadLevel();
    // Starts the fight and pays the base reward (once per fight).
    void BeginBattle();
    // The level was won or lost.
    void BattleFinish();
    // Moves the hero to the current level's spawn point 500 ms from now (async, real time).
    void SendHeroToLevel(PlayerController* player);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnEnable() override;
    void OnDisable() override;

    PlayerController* playerController() const { return playerControllerRef; }
    LevelTracker* levelTracker() const { return levelTrackerRef; }

private:
    bool isLevelStarted = false;
    engine::Ref<::Level> level;
    engine::Subscription levelFinish;
    PlayerController* playerControllerRef = nullptr;
    LevelTracker* levelTrackerRef = nullptr;
};
