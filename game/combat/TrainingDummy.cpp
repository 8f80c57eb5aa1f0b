/*
 * Acts as a person to be struck: it registers its collider in Persons, holds one trainee, and
 * answers its own death by configuring its stats again. Deaths are heard only while it is enabled.
 */
#include "game/combat/TrainingDummy.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/combat/HeroStats.h"
#include "game/combat/Mutant.h"
#include "game/combat/Persons.h"
#include "game/frame/Installer.h"

::MutantType TrainingDummy::MutantType() const {
    return parentMutant ? parentMutant->Type : ::MutantType::None;
}

engine::Transform* TrainingDummy::Transform() const {
    return &transform();
}

void TrainingDummy::InitPerson() {
    if (!mainCollider)
        return;
    mainCollider->SetEnabled(true);
    if (auto* persons = Installer::Get<Persons>()) {
        persons->Add(this, mainCollider);
        // Lets OnDestroy reach the same registry that took the collider, without another lookup
        // through Installer.
        registeredIn = engine::Ref<engine::Component>(persons);
    }
}

void TrainingDummy::OnDestroy() {
    auto* persons = static_cast<Persons*>(registeredIn.Get());
    // The entry is removed only if it still leads to this dummy, so another person's registration
    // under the same collider survives.
    if (persons && mainCollider && persons->Get(mainCollider) == this)
        persons->Remove(mainCollider);
}

void TrainingDummy::SetMutant(Mutant* mutant) {
    parentMutant = mutant;
    // Passing null frees the dummy, as IsBusy then turns false.
    if (!mutant)
        return;
    mutant->SetTeam(TeamType::Union);
    mutant->InitPerson();
    mutant->BeginTraining();
}

void TrainingDummy::OnDeath(::HeroStats* damager) {
    (void)damager;
    // Stands up again at full health.
    heroStats->Config(TeamType::Enemy);
}

void TrainingDummy::OnEnable() {
    if (heroStats)
        subscriptions.Add(heroStats->OnDeathAction, [this](::HeroStats* d) { OnDeath(d); });
}

void TrainingDummy::OnDisable() {
    subscriptions.Clear();
}
