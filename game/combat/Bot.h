#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/combat/IPerson.h"
#include "game/frame/StateMachine.h"
#include "game/frame/TeamType.h"

namespace engine {
class Collider;
}
class MobRagdoll;
class AnimationController;
class EnemiesDetector;

// The common base of mutants and soldiers: body collider, ragdoll, animator, detector, health
// and a behaviour state machine.
class Bot : public engine::Component, public IPerson {
public:
    // The body collider registered in Persons.
    engine::Collider* mainCollider = nullptr;
    MobRagdoll* mobRagdoll = nullptr;
    ::AnimationController* AnimationController = nullptr;
    // Decides whom the bot can hit.
    ::EnemiesDetector* EnemiesDetector = nullptr;
    TeamType team = TeamType::Enemy;
    ::HeroStats* heroStats = nullptr;

    // IPerson
    ::HeroStats* HeroStats() const override { return heroStats; }
    TeamType Team() const override { return team; }
    engine::Transform* Transform() const override;
    // Collider on, registered in Persons, a fresh state machine, detector bound, full health.
    void InitPerson() override;

    // A new empty machine; derived classes add their states and enter the first one.
    virtual void PrepareStateMachine();
    // Called when a battle begins; derived classes switch to their attack state.
    virtual void BeginAttack() {}
    // Collider and animator off, the ragdoll pushed away from the damager.
    virtual void OnDeath(::HeroStats* damager);
    // "Hit" trigger and a knock-back by a tenth of the distance, away from the damager.
    virtual void OnDamage(::HeroStats* damager);

    void SetTeam(TeamType value) { team = value; }
    bool stateMachineInited() const { return stateMachine && stateMachine->CurrentState; }
    StateMachineAI::StateMachine* StateMachine() { return stateMachine ? &*stateMachine : nullptr; }
    const StateMachineAI::StateMachine* StateMachine() const {
        return stateMachine ? &*stateMachine : nullptr;
    }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Forgets the body collider in Persons: a later collider at the same address must not
    // find this destroyed bot.
    void OnDestroy() override;

protected:
    // Kept inside the bot (none until the first PrepareStateMachine): the late-frame drive
    // reaches the current state without a further trip to memory.
    std::optional<StateMachineAI::StateMachine> stateMachine;

private:
    engine::Subscriptions botSubscriptions;
    // The registry the collider was added to (a Persons).
    engine::Ref<engine::Component> registeredIn;
};
