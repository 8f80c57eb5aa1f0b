/*
 * Carries a mutant through a fight: arming, attacking, dying or being recruited, and standing down
 * when a level finishes. InitPerson binds the save record of the mutant's kind, and changes to
 * that record refresh its badge and look. The begin, death, recruiting and finish methods each
 * switch the state machine to another state, and LateUpdate steps the current one. OnDeath picks
 * between dying and the recruiting pose; from that pose the recruiting zone leads to
 * OnInteractedRecruiting, which either changes the mutant's team or sends it back through OnDeath.
 */
#include "game/combat/Mutant.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "game/combat/BattleZone.h"
#include "game/combat/BodyRenderer.h"
#include "game/combat/HeroStats.h"
#include "game/combat/HitPointController.h"
#include "game/combat/Level.h"
#include "game/combat/MutantBaseState.h"
#include "game/combat/MutantDeathState.h"
#include "game/combat/MutantLevelBar.h"
#include "game/combat/MutantRecruitingState.h"
#include "game/combat/Target.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/Installer.h"
#include "game/hero/AnimationController.h"
#include "game/hero/PlayerController.h"
#include "game/hub/BarEventZone.h"
#include "game/presentation/SoundsStorage.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/ResourcePoolController.h"
#include "game/resources/ResourcesStack.h"
#include "game/ui/InventoryScreenAnimation.h"

namespace {

// Null without a storage or a save record; callers then skip the save or count no kind as owned.
MutantsData* SaveMutants(PlayerStorage* storage) {
    if (!storage || !storage->ConcretePlayerData())
        return nullptr;
    return &storage->ConcretePlayerData()->MutantsData;
}

}  // namespace

Mutant::Mutant() = default;
Mutant::~Mutant() = default;

MutantBaseState* Mutant::BaseState() const {
    return mutantBaseState.get();
}
MutantDeathState* Mutant::DeathState() const {
    return mutantDeathState.get();
}
MutantRecruitingState* Mutant::RecruitingState() const {
    return mutantRecruitingState.get();
}

void Mutant::InitPerson() {
    Bot::InitPerson();
    // A mutant can be armed more than once, so the old binding goes first; if there is no save
    // now, it stays unbound instead of following an earlier record.
    UnbindData();
    killRewardPaid = false;
    if (MutantsData* mutants = SaveMutants(playerStorageSO)) {
        // Arming an enemy of a kind the save does not know adds that kind to the save.
        mutantData = &mutants->GetMutantData(Type);
        dataChanged = mutantData->OnChange.Subscribe([this] { ChangeLevel(); });
        // ChangeLevel also applies the look of the level, so an enemy's red has to be set after
        // it.
        ChangeLevel();
        if (team == TeamType::Enemy)
            SetMutantMaterial(MaterialType::Red);
        else
            SetMutantMaterial(mutantData->Level);
    }
    ShowRecrutingZone(false);
}

void Mutant::UnbindData() {
    dataChanged.Unsubscribe();
    mutantData = nullptr;
}

void Mutant::ChangeLevel() {
    if (!mutantData)
        return;
    // The record describes the player's mutant of this kind, so an enemy's badge shows 1 whatever
    // level is saved there.
    if (mutantLevelBar)
        mutantLevelBar->SetLevel(team == TeamType::Union ? mutantData->Level : 1);
    SetMutantMaterial(mutantData->Level);
}

void Mutant::PrepareStateMachine() {
    if (navMeshAgent)
        navMeshAgent->SetEnabled(true);
    Bot::PrepareStateMachine();
    // Each assignment destroys the state made by an earlier call, so pointers taken from
    // BaseState, DeathState or RecruitingState must not be kept across a new preparation.
    mutantBaseState = std::make_unique<::MutantBaseState>(this, StateMachine());
    mutantDeathState = std::make_unique<::MutantDeathState>(this, StateMachine());
    mutantRecruitingState = std::make_unique<::MutantRecruitingState>(this, StateMachine());
}

void Mutant::BeginAttack() {
    if (!stateMachine)
        return;
    if (team == TeamType::Enemy) {
        stateMachine->ChangeState(MutantEnemyAttackState());
        // OnDeath and LevelFinish take this marker off again.
        if (offscreenTarget)
            offscreenTarget->AddTarget();
    } else {
        stateMachine->ChangeState(MutantUnionAttackState());
    }
}

void Mutant::BeginTraining() {
    isTraining = true;
    if (stateMachine)
        stateMachine->ChangeState(MutantDummyState());
}

bool Mutant::canRecruiting() const {
    const MutantsData* mutants = SaveMutants(playerStorageSO);
    TrainingZone* zone = Installer::Get<TrainingZone>();
    // A missing save counts as 0 kinds owned and a missing training zone as 0 slots, so without a
    // zone nobody can be recruited. With 2 owned and 3 slots the answer is yes, with 3 and 3 it is
    // no.
    const int owned = mutants ? mutants->Count() : 0;
    const int slots = zone ? zone->AvialableSlotsCount() : 0;
    return owned < slots;
}

void Mutant::OnDeath(::HeroStats* damager) {
    const MutantsData* mutants = SaveMutants(playerStorageSO);
    const bool owned = mutants && mutants->AvialableData(Type);
    const bool freeSlot = canRecruiting();
    // An owned kind dies even when a slot is free. A kind not yet owned dies only when the slots
    // are full: with 3 slots it is recruitable at 2 owned kinds and dies at 3.
    if (owned || !freeSlot) {
        Bot::OnDeath(damager);
        if (stateMachine)
            stateMachine->ChangeState(mutantDeathState.get());
        // The message and the sound below are meant for a kind the player lacks and has no room
        // for; an owned kind dies without them.
        if (!freeSlot && !owned &&
            HitPoints::HitPointController::PlayHitPointStringAction.HasListeners()) {
            HitPoints::HitPointController::PlayHitPointStringAction.Invoke(
                transform().position() + engine::kVecUp * 2.f, "NEED MORE SLOTS!",
                engine::Color{1.f, 0.f, 0.f, 1.f}, "", 1.f);
        }
        if (!freeSlot && !owned)
            SoundsStorage::SomeSoundPlayAt(SoundType::NeedMoreSlots, transform().position());
    } else {
        // Bot::OnDeath is not called on this path, because the mutant waits for the player instead
        // of dying.
        if (stateMachine)
            stateMachine->ChangeState(mutantRecruitingState.get());
        ShowRecrutingZone(true);
    }
    // Both paths above reach this point with the team unchanged, since only OnInteractedRecruiting
    // makes an enemy an ally.
    if (team == TeamType::Enemy && !killRewardPaid)
        PayKillReward(damager);
    if (offscreenTarget)
        offscreenTarget->RemoveTarget();
}

void Mutant::PayKillReward(::HeroStats* damager) {
    killRewardPaid = true;
    const engine::Vec3 here = transform().position();
    if (PlayerController* hero = Installer::Get<PlayerController>()) {
        if (hero->ResourcesStack && heroStats)
            hero->ResourcesStack->ResourcesStackNotifies.AddNotify(ResourceType::Money,
                                                                   heroStats->MoneyKill);
    }
    // The number of coins is fixed and does not follow MoneyKill.
    if (InventoryScreenAnimation* screen = Installer::Get<InventoryScreenAnimation>())
        screen->PlayAnimation(here, ResourceType::Money, KillRewardCoins);
    auto& flight = ResourcePoolController::PlayResourceMoveWithJumpAction;
    // The coins fly to the damager, so without one only the flight is left out; the notify and the
    // screen animation have already been started.
    if (!damager || !flight.HasListeners())
        return;
    for (int i = 0; i < KillRewardCoins; ++i)
        flight.Invoke(here, &damager->transform(), ResourceType::Money, nullptr, false,
                      KillRewardFlightDelay);
}

void Mutant::OnInteractedRecruiting() {
    // The slots are checked again because they may have filled since the pose began. With one slot
    // free, two mutants can both be waiting: the first to be completed takes the slot and the
    // second goes to the else branch.
    if (canRecruiting()) {
        if (HitPoints::HitPointController::PlayHitPointStringAction.HasListeners()) {
            HitPoints::HitPointController::PlayHitPointStringAction.Invoke(
                transform().position() + engine::kVecUp * 3.f, "THANKS!",
                engine::Color{1.f, 1.f, 1.f, 1.f}, "", 1.f);
        }
        SoundsStorage::SomeSoundPlayAt(SoundType::Thanks, transform().position());
        if (MutantsData* mutants = SaveMutants(playerStorageSO)) {
            // The kind is marked before the event is raised, so a listener that reads the save
            // already finds it owned.
            mutants->GetMutantData(Type).Avialable = true;
            MutantsData::MutantDataAdded.Invoke();
        }
        ShowRecrutingZone(false);
        SetMutantMaterial(1);
        // The team must change before CheckLevelEnd runs below, because the level counts only
        // living mutants still on the enemy team as enemies.
        team = TeamType::Union;
        if (heroStats)
            heroStats->Config(TeamType::Union);
        if (stateMachine)
            stateMachine->ChangeState(MutantUnionAttackState());
    } else {
        // No slot is free here, so OnDeath takes its death path this time. The mutant's own stats
        // are passed as the damager.
        OnDeath(heroStats);
    }
    // Either outcome can remove the last enemy, so the level is checked after both.
    if (BattleZone* battle = Installer::Get<BattleZone>()) {
        if (::Level* level = battle->Level())
            level->CheckLevelEnd();
    }
}

void Mutant::LevelFinish() {
    // A trainee is not returned to the base state, so the end of a level does not interrupt its
    // training.
    if (!isTraining && stateMachine)
        stateMachine->ChangeState(mutantBaseState.get());
    if (offscreenTarget)
        offscreenTarget->RemoveTarget();
    ShowRecrutingZone(false);
}

void Mutant::ShowRecrutingZone(bool show) {
    if (recruitingEventZone)
        recruitingEventZone->gameObject().SetActive(show);
    if (recrutingTarget) {
        if (show)
            recrutingTarget->AddTarget();
        else
            recrutingTarget->RemoveTarget();
    }
}

void Mutant::Attack() {
    if (AnimationController)
        AnimationController->Punch(std::string_view("Attack"));
}

void Mutant::SetDestination(engine::Vec3 target, float stoppingDistance) {
    if (!navMeshAgent || !navMeshAgent->isOnNavMesh())
        return;
    navMeshAgent->SetDestination(target);
    navMeshAgent->stoppingDistance = stoppingDistance;
}

void Mutant::StopMove() {
    if (navMeshAgent && navMeshAgent->hasPath())
        navMeshAgent->ResetPath();
}

void Mutant::SetMutantMaterial(int level) {
    if (BodyRenderer)
        BodyRenderer->SetMutantMaterial(level);
}

void Mutant::SetMutantMaterial(MaterialType type) {
    if (BodyRenderer)
        BodyRenderer->SetMutantMaterial(type);
}

float Mutant::getMoveSpeed() const {
    return navMeshAgent ? glm::length(navMeshAgent->velocity()) : 0.f;
}

// Without an agent the mutant's own position is returned, as if it had already arrived.
engine::Vec3 Mutant::GetDestination() const {
    return navMeshAgent ? navMeshAgent->destination() : transform().position();
}

void Mutant::OnEnable() {
    Bot::OnEnable();
    if (recruitingEventZone)
        mutantSubscriptions.Add(recruitingEventZone->OnInteractedAction,
                                [this] { OnInteractedRecruiting(); });
    mutantSubscriptions.Add(Level::LevelFinish, [this] { LevelFinish(); });
}

void Mutant::OnDisable() {
    Bot::OnDisable();
    mutantSubscriptions.Clear();
    // OnEnable does not renew this subscription; the record's changes are followed again only
    // after the next InitPerson.
    dataChanged.Unsubscribe();
}

void Mutant::LateUpdate() {
    if (stateMachineInited())
        stateMachine->CurrentState->LogicUpdate();
    if (AnimationController) {
        const float maxSpeed = navMeshAgent ? navMeshAgent->speed : 0.f;
        // Speed is passed on as a share of the agent's maximum: moving at 2 with a maximum of 4
        // gives 0.5. The clamp holds overshoot at 1, and a missing agent or a maximum of 0 gives 0
        // instead of a division by zero.
        const float s = maxSpeed > 0.f ? std::clamp(getMoveSpeed() / maxSpeed, 0.f, 1.f) : 0.f;
        AnimationController->SetState(s);
    }
}
