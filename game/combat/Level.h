#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/time/Routine.h"
#include "game/frame/WorldType.h"

namespace engine {
class Transform;
}
class Bot;
class PlayerStorage;
class Props;
class HeroStats;

// The root component of a battle level template: its enemies, its props and the hero's spawn
// point. Arms the enemies, starts them with the fight and declares the level won.
class Level : public engine::Component {
public:
    // A level was won (here) or lost (by the hero's death).
    inline static engine::StaticEvent<> LevelFinish;

    PlayerStorage* playerStorageSO = nullptr;
    ::WorldType WorldType = ::WorldType::World_01;
    engine::Transform* SpawnPoint = nullptr;
    // Every soldier and enemy mutant of the level.
    std::vector<Bot*> enemies;
    std::vector<Props*> levelProps;

    // Arms every enemy and registers every prop; on the next frame (the level it replaces is gone
    // by then) the navigation mesh is rebuilt so that mutants can walk the new battlefield.
    void PrepareLevel();
    // Every enemy attacks.
    void PlayBattle();
    // Won when no enemy is alive and no new kind of mutant waits for a free slot: LevelFinish
    // at once, then 1 s later the completion report, the save's next level and the result
    // panel.
    void CheckLevelEnd();

    // Enemies not dead and still of the enemy team (recruited mutants no longer count).
    int AliveEnemiesCount() const;
    // Some enemy is a mutant of a kind the player does not own yet.
    bool AvialableMutants() const;
    // The recruited mutants are fewer than the opened training slots.
    bool CanRecruiting() const;
    // The end-of-level routine is running.
    bool IsFinishing() const;
    // The level has ended (won here, or lost by the hero's death); it cannot end again.
    bool IsFinished() const { return finished; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnDeadEnemy(HeroStats* killer);
    engine::Routine FinishLevel();
    engine::Routine RebuildNavigation();

    engine::RoutineHandle finishRoutine;
    engine::RoutineHandle navigationRoutine;
    bool finished = false;
    engine::Subscriptions subscriptions;
};
