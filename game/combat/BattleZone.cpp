/*
 * Runs one battle level at a time. LoadLevel swaps the level instance and subscribes to its finish
 * event. The hero walking into the trigger leads to BeginBattle, which starts the level and the
 * allies and pays the base reward. The finish event then reaches BattleFinish. isLevelStarted and
 * the level's own finished state together decide whether a trigger entry may start a fight, so
 * LoadLevel has to come before the first one.
 */
#include "game/combat/BattleZone.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Analytics.h"
#include "game/combat/HitPointController.h"
#include "game/combat/Level.h"
#include "game/combat/LevelStorage.h"
#include "game/combat/LevelTracker.h"
#include "game/combat/UnionsZone.h"
#include "game/frame/Installer.h"
#include "game/frame/Tags.h"
#include "game/frame/UIController.h"
#include "game/hero/PlayerController.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"

void BattleZone::Construct(PlayerController* player, LevelTracker* tracker) {
    playerControllerRef = player;
    levelTrackerRef = tracker;
}

void BattleZone::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &BattleZone::Construct);
}

::Level* BattleZone::Level() const {
    return level.Get();
}

::Level* BattleZone::LoadLevel() {
    // LevelFinish is a static event, not tied to one instance, so the zone lets go of it before
    // the old level is destroyed.
    levelFinish.Unsubscribe();
    if (::Level* old = level.Get())
        scene().Destroy(&old->gameObject());
    // Cleared ahead of the early returns below: after a failed load Level() gives none and the
    // trigger does nothing.
    level = nullptr;
    isLevelStarted = false;

    if (!levelStorageSO) {
        engine::Log::Error("BattleZone: no level storage.");
        return nullptr;
    }
    const std::string name = levelStorageSO->GetCurrencyLevel();
    engine::Vec3 position = levelContainer ? levelContainer->position() : engine::Vec3(0.f);
    engine::GameObject* built = scene().Instantiate(name, levelContainer, position);
    ::Level* next = built ? built->GetComponent<::Level>() : nullptr;
    if (!next) {
        engine::Log::Error("BattleZone: the template \"" + name + "\" is not a level.");
        // The template was built but carries no Level, so the copy is removed instead of staying
        // in the scene.
        if (built)
            scene().Destroy(built);
        return nullptr;
    }
    level = next;
    next->PrepareLevel();
    levelFinish = ::Level::LevelFinish.Subscribe([this] { BattleFinish(); });
    if (unionsZone)
        unionsZone->LoadUnions();

    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (data)
        engine::Analytics::Current().LevelStarted(data->BattleZone.Level);
    return next;
}

void BattleZone::SendHeroToLevel(PlayerController* player) {
    // Refs, because the zone or the hero may be destroyed during the wait. They are passed as
    // parameters since a coroutine copies those into its frame, while captures would die with the
    // lambda object.
    engine::Ref<BattleZone> self(this);
    engine::Ref<PlayerController> hero(player);
    scene().RunAsync(
        [](engine::Ref<BattleZone> zone, engine::Ref<PlayerController> target) -> engine::Routine {
            co_await engine::Delay(std::chrono::milliseconds(500));
            BattleZone* z = zone.Get();
            PlayerController* p = target.Get();
            ::Level* l = z ? z->Level() : nullptr;
            // The level is read after the delay, so a level loaded in the meantime supplies the
            // spawn point.
            if (!p || !l)
                co_return;
            p->ChangePlayerPostion(l->SpawnPoint, 0.f, l->WorldType, false, nullptr);
        }(self, hero));
}

void BattleZone::BeginBattle() {
    // Set before PlayBattle: a finish raised inside that call still leaves the flag false.
    isLevelStarted = true;
    if (::Level* l = level.Get())
        l->PlayBattle();
    if (unionsZone)
        unionsZone->PlayBattle();
    // Raised before the reward is tallied, because listeners empty the tally on it and would wipe
    // the base amounts.
    if (BeginBattleAction.HasListeners())
        BeginBattleAction.Invoke();

    if (!levelTrackerRef)
        levelTrackerRef = Installer::Get<LevelTracker>();
    if (levelTrackerRef) {
        levelTrackerRef->AddedResource(ResourceType::Money, baseRewardMoney);
        levelTrackerRef->AddReward(LevelTracker::ResultReward::XP, baseRewardXP);
    }
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (data)
        data->Inventory.AddResource(ResourceType::Money, baseRewardMoney);
    if (playerStorageSO) {
        // The tally already holds the base experience: its grant is not counted a second time
        // (level-ups on the way still are).
        if (levelTrackerRef)
            levelTrackerRef->countXpChanges = false;
        playerStorageSO->AddXP(baseRewardXP);
        if (levelTrackerRef)
            levelTrackerRef->countXpChanges = true;
    }
}

void BattleZone::BattleFinish() {
    // The level itself stays in place until the next LoadLevel.
    isLevelStarted = false;
}

void BattleZone::OnTriggerEnter(engine::Collider& other) {
    // A level that has ended (won or lost) is not fought again: the hero may walk back into
    // the trigger before the result panel takes it home.
    ::Level* current = level.Get();
    if (!other.gameObject().CompareTag(Tags::Player) || isLevelStarted || !current ||
        current->IsFinished())
        return;
    if (HitPoints::HitPointController::PlayHitPointStringAction.HasListeners()) {
        // Three units above the entering collider, or above the hero's own transform once the
        // controller is found.
        engine::Vec3 at = other.transform().position() + engine::Vec3(0.f, 3.f, 0.f);
        if (!playerControllerRef)
            playerControllerRef = Installer::Get<PlayerController>();
        if (playerControllerRef)
            at = playerControllerRef->transform().position() + engine::Vec3(0.f, 3.f, 0.f);
        HitPoints::HitPointController::PlayHitPointStringAction.Invoke(
            at, "ATTACK!!!", engine::Color{1.f, 0.f, 0.f, 1.f}, "", 1.f);
    }
    BeginBattle();
}

void BattleZone::OnDisable() {
    levelFinish.Unsubscribe();
}

void BattleZone::OnEnable() {
    // Subscribes again only when a level exists and no subscription is active, so BattleFinish
    // does not run twice per finish.
    if (level.Get() && !levelFinish.Active())
        levelFinish = ::Level::LevelFinish.Subscribe([this] { BattleFinish(); });
}
