/*
 * Builds a soldier's states, switches between them on battle events, and handles his look and kill
 * reward. The base class's step runs first in each override that extends one, and the soldier's
 * own part follows. BeginAttack turns the off-screen marker on; both LevelFinish and OnDeath turn
 * it off, so a new way out of the fight must do the same. The level-end subscription lasts from
 * OnEnable to OnDisable.
 */
#include "game/combat/Soldier.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/Gun.h"
#include "game/combat/HeroStats.h"
#include "game/combat/Level.h"
#include "game/combat/MaterialsStorage.h"
#include "game/combat/SoldierAttackState.h"
#include "game/combat/SoldierBaseState.h"
#include "game/combat/SoldierDeathState.h"
#include "game/combat/Target.h"
#include "game/frame/Installer.h"
#include "game/hero/PlayerController.h"
#include "game/resources/ResourcePoolController.h"
#include "game/resources/ResourcesStack.h"
#include "game/ui/InventoryScreenAnimation.h"

namespace {
constexpr int kRewardIcons = 5;
// A fixed number of coins flies whatever the soldier is worth: MoneyKill goes into the
// notification alone.
constexpr int kRewardCoins = 5;
constexpr float kCoinHomingDelay = 2.f;
}  // namespace

Soldier::Soldier() = default;
// Defined here because the header merely declares SoldierDeathState, and destroying the unique_ptr
// to it needs the full type.
Soldier::~Soldier() = default;

void Soldier::InitPerson() {
    Bot::InitPerson();
    SetMaterial(MaterialType::Red);
}

void Soldier::PrepareStateMachine() {
    Bot::PrepareStateMachine();
    soldierBaseState = std::make_unique<SoldierBaseState>(this, StateMachine());
    // Built in place inside the optional; AttackState() gives null before this has run.
    soldierAttackState.emplace(this, StateMachine());
    soldierDeathState = std::make_unique<SoldierDeathState>(this, StateMachine());
    stateMachine->Initialize(soldierBaseState.get());
}

// The attack state reads its shot and reload times from Gun without a null check, so a soldier
// sent into battle must have one.
void Soldier::BeginAttack() {
    if (stateMachine)
        stateMachine->ChangeState(AttackState());
    if (offscreenTarget)
        offscreenTarget->AddTarget();
}

void Soldier::LevelFinish() {
    if (stateMachine)
        stateMachine->ChangeState(soldierBaseState.get());
    if (offscreenTarget)
        offscreenTarget->RemoveTarget();
}

void Soldier::OnDeath(::HeroStats* damager) {
    Bot::OnDeath(damager);
    if (stateMachine)
        stateMachine->ChangeState(soldierDeathState.get());
    // A soldier on another team dies the same way but pays nothing.
    if (team == TeamType::Enemy)
        PayKillReward(damager);
    if (Gun)
        Gun->Drop();
    if (offscreenTarget)
        offscreenTarget->RemoveTarget();
}

// The three parts are independent: a missing hero, icon screen or coin listener skips its own part
// and leaves the others. Without a damager there is nobody for the coins to fly to, yet the
// notification and icons still come.
void Soldier::PayKillReward(::HeroStats* damager) {
    const engine::Vec3 at = transform().position();
    if (auto* hero = Installer::Get<PlayerController>(); hero && hero->ResourcesStack)
        hero->ResourcesStack->ResourcesStackNotifies.AddNotify(
            ResourceType::Money, heroStats ? heroStats->MoneyKill : 0);
    if (auto* icons = Installer::Get<InventoryScreenAnimation>())
        icons->PlayAnimation(at, ResourceType::Money, kRewardIcons);
    if (damager && ResourcePoolController::PlayResourceMoveWithJumpAction.HasListeners()) {
        for (int i = 0; i < kRewardCoins; ++i)
            ResourcePoolController::PlayResourceMoveWithJumpAction.Invoke(
                at, &damager->transform(), ResourceType::Money, nullptr, false, kCoinHomingDelay);
    }
}

void Soldier::SetMaterial(MaterialType materialType) {
    if (!materialsStorageSO)
        return;
    const SoldiersMaterials& looks = materialsStorageSO->SoldiersMaterials;
    const std::string* gear = looks.GetMaterial(Type, materialType);
    // Red is the one look where body and gear differ; for any other, the body takes the gear's
    // material.
    const std::string* body =
        materialType == MaterialType::Red ? looks.GetBodyMaterial(Type) : gear;
    if (skinnedMeshRenderer && body)
        skinnedMeshRenderer->material = *body;
    // Null slots in the list are tolerated, and a look that wasn't found changes nothing.
    for (engine::MeshRenderer* mesh : meshes) {
        if (mesh && gear)
            mesh->material = *gear;
    }
}

void Soldier::OnEnable() {
    Bot::OnEnable();
    soldierSubscriptions.Add(Level::LevelFinish, [this] { LevelFinish(); });
}

void Soldier::OnDisable() {
    Bot::OnDisable();
    // The handler captures this; dropping it here keeps a disabled soldier from reacting to the
    // level's end, and a later OnEnable from adding a second handler.
    soldierSubscriptions.Clear();
}
