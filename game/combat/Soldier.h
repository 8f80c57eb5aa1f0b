#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/combat/Bot.h"
#include "game/combat/SoldierAttackState.h"
#include "game/frame/MaterialType.h"
#include "game/frame/SoldierType.h"

namespace engine {
class MeshRenderer;
}
class Gun;
class MaterialsStorage;
class Target;
class SoldierBaseState;
class SoldierDeathState;

// The ordinary enemy of battle levels: stands where it is placed, turns to the nearest person
// its detector sees and fires its rifle in bursts, reloading when the magazine is empty.
class Soldier : public Bot {
public:
    SoldierType Type = SoldierType::Riflier;
    ::Gun* Gun = nullptr;

private:
    // Kept inside the soldier, right after the gun it fires (none until the first
    // PrepareStateMachine): the state that runs every frame of a fight is read with the
    // soldier, without a further trip to memory.
    std::optional<SoldierAttackState> soldierAttackState;

public:
    // The body.
    engine::MeshRenderer* skinnedMeshRenderer = nullptr;
    // Gear parts coloured with the soldier's look.
    std::vector<engine::MeshRenderer*> meshes;
    // The looks of the soldier's kind: its preset's normal body, gear and dead looks.
    MaterialsStorage* materialsStorageSO = nullptr;
    // Shown on the off-screen indicator while the soldier fights.
    Target* offscreenTarget = nullptr;

    Soldier();
    ~Soldier() override;

    // Armed, then coloured Red.
    void InitPerson() override;
    // Base, attack and death states; starts in the base state.
    void PrepareStateMachine() override;
    // Into the attack state, marker on.
    void BeginAttack() override;
    // The level ended: base state, marker off.
    void LevelFinish();
    // Ragdoll, death state, the kill reward on the enemy team, gun dropped, marker off.
    void OnDeath(::HeroStats* damager) override;
    // Red: the preset's normal body with the gear in its Red look; Dead: everything in the
    // preset's Dead look. A look the preset lacks leaves the renderer as it is.
    void SetMaterial(MaterialType materialType);

    SoldierBaseState* BaseState() const { return soldierBaseState.get(); }
    SoldierAttackState* AttackState() {
        return soldierAttackState ? &*soldierAttackState : nullptr;
    }
    SoldierDeathState* DeathState() const { return soldierDeathState.get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void PayKillReward(::HeroStats* damager);

    std::unique_ptr<SoldierBaseState> soldierBaseState;
    std::unique_ptr<SoldierDeathState> soldierDeathState;
    engine::Subscriptions soldierSubscriptions;
};
