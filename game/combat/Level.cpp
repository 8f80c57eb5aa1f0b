/*
 * Takes a battle level from arming its enemies to the result panel. PrepareLevel readies enemies
 * and props, and PlayBattle sends the enemies to attack. Their death events lead to CheckLevelEnd,
 * which raises LevelFinish and starts the FinishLevel routine once nothing is left to beat or
 * recruit. The `finished` flag keeps the end from running twice, and a LevelFinish raised
 * elsewhere sets it too.
 */
#include "game/combat/Level.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"
#include "engine/platform/Analytics.h"
#include "game/combat/Bot.h"
#include "game/combat/HeroStats.h"
#include "game/combat/Mutant.h"
#include "game/combat/Props.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/Installer.h"
#include "game/frame/UIController.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/ui/LevelResultPanel.h"

namespace {
PlayerData* DataOf(PlayerStorage* storage) {
    return storage ? storage->ConcretePlayerData() : nullptr;
}
}  // namespace

void Level::PrepareLevel() {
    for (Bot* enemy : enemies) {
        if (enemy)
            enemy->InitPerson();
    }
    for (Props* prop : levelProps) {
        if (prop)
            prop->Prepare();
    }
    // A repeated call drops a rebuild that is still waiting, so one rebuild is pending at most.
    StopRoutine(navigationRoutine);
    navigationRoutine = StartRoutine(RebuildNavigation());
}

engine::Routine Level::RebuildNavigation() {
    // The hub's mesh does not know this battlefield; the level this one replaced is destroyed
    // at the end of the frame that loaded this one, so its floor and props must not count.
    co_await engine::NextFrame();
    if (!engine::NavWorld::Attach(scene())->Build())
        engine::Log::Warning(gameObject().name + ": the level has no walkable floor to navigate");
}

void Level::PlayBattle() {
    for (Bot* enemy : enemies) {
        if (enemy)
            enemy->BeginAttack();
    }
}

int Level::AliveEnemiesCount() const {
    int alive = 0;
    for (Bot* enemy : enemies) {
        if (!enemy || enemy->Team() != TeamType::Enemy)
            continue;
        ::HeroStats* stats = enemy->HeroStats();
        if (stats && !stats->IsDead)
            ++alive;
    }
    return alive;
}

bool Level::AvialableMutants() const {
    PlayerData* data = DataOf(playerStorageSO);
    for (Bot* enemy : enemies) {
        auto* mutant = dynamic_cast<Mutant*>(enemy);
        // Without save data each mutant counts as new, but CanRecruiting is false then, so the
        // level can still end.
        if (mutant && !(data && data->MutantsData.AvialableData(mutant->Type)))
            return true;
    }
    return false;
}

bool Level::CanRecruiting() const {
    PlayerData* data = DataOf(playerStorageSO);
    if (!data)
        return false;
    auto* zone = scene().FindObjectOfType<TrainingZone>(true);
    // No training zone means no slots, so nobody can be recruited. With 3 slots, 2 owned mutants
    // leave room and 3 do not.
    int slots = zone ? zone->AvialableSlotsCount() : 0;
    return data->MutantsData.Count() < slots;
}

bool Level::IsFinishing() const {
    return static_cast<bool>(finishRoutine) && scene().Routines().IsRunning(finishRoutine);
}

void Level::CheckLevelEnd() {
    // A level ends once: a recruit or a late death after the end must not pay it twice.
    if (finished)
        return;
    if (AliveEnemiesCount() > 0)
        return;
    // Holds the level open for recruiting. Within this class only deaths call this method, so a
    // recruit must lead to another call from outside.
    if (AvialableMutants() && CanRecruiting())
        return;
    if (Level::LevelFinish.HasListeners())
        Level::LevelFinish.Invoke();
    // The level's own listener has set this already if it is subscribed; this covers a level that
    // is not.
    finished = true;
    StopRoutine(finishRoutine);
    finishRoutine = StartRoutine(FinishLevel());
}

engine::Routine Level::FinishLevel() {
    co_await engine::Wait(1.f);
    PlayerData* data = DataOf(playerStorageSO);
    if (data) {
        // Reported before Add moves the save on, or the report would carry the next level's
        // number.
        engine::Analytics::Current().LevelCompleted(data->BattleZone.Level);
        data->BattleZone.Add();
    }
    if (auto* panel = Installer::Get<LevelResultPanel>())
        panel->SetLevelResult(LevelResult::Win);
    UIController::RequestShowAlone(UIPanelType::LevelResult);
}

void Level::OnDeadEnemy(::HeroStats* killer) {
    (void)killer;
    CheckLevelEnd();
}

void Level::OnEnable() {
    // Covers the enemies listed at this moment; one added later is not heard until the level is
    // enabled again.
    for (Bot* enemy : enemies) {
        ::HeroStats* stats = enemy ? enemy->HeroStats() : nullptr;
        if (stats)
            subscriptions.Add(stats->OnDeathAction, [this](::HeroStats* k) { OnDeadEnemy(k); });
    }
    // The hero's death ends the level too: it can no longer be won afterwards.
    subscriptions.Add(Level::LevelFinish, [this] { finished = true; });
}

void Level::OnDisable() {
    // LevelFinish is static and the handlers hold `this`, so they must go when the level is
    // disabled.
    subscriptions.Clear();
}

void Level::OnDestroy() {
    playerStorageSO = nullptr;
}
