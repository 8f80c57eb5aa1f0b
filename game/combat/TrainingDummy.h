#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/combat/IPerson.h"
#include "game/frame/MutantType.h"

namespace engine {
class Collider;
}
class Mutant;

// The target a trainee strikes for ever.
class TrainingDummy : public engine::Component, public IPerson {
public:
    // Registered in Persons.
    engine::Collider* mainCollider = nullptr;
    // The trainee; none while the dummy is free.
    Mutant* parentMutant = nullptr;
    // Where the trainee is placed.
    engine::Transform* MutantPoint = nullptr;
    // A HeroStatsDummy in the content.
    ::HeroStats* heroStats = nullptr;
    TeamType team = TeamType::Enemy;

    bool IsBusy() const { return parentMutant != nullptr; }
    // The trainee's kind; only meaningful while busy.
    ::MutantType MutantType() const;

    // Attaches the trainee: team Union, armed, and in its training state.
    void SetMutant(Mutant* mutant);

    ::HeroStats* HeroStats() const override { return heroStats; }
    TeamType Team() const override { return team; }
    engine::Transform* Transform() const override;
    // Enables the collider and registers it in Persons.
    void InitPerson() override;

    void OnEnable() override;
    void OnDisable() override;
    // Forgets the collider in Persons.
    void OnDestroy() override;

private:
    void OnDeath(::HeroStats* damager);
    engine::Subscriptions subscriptions;
    // The registry the collider was added to (a Persons).
    engine::Ref<engine::Component> registeredIn;
};
