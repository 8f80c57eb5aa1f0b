/*
 * Carries a bot from arming to removal. InitPerson registers its body and builds the state
 * machine, LateUpdate drives the current state, and the health events, heard only while the
 * component is enabled, lead to the knock-back or the ragdoll. Derived classes extend these steps
 * through the virtual methods.
 */
#include "game/combat/Bot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/HeroStats.h"
#include "game/combat/MobRagdoll.h"
#include "game/combat/Persons.h"
#include "game/frame/Installer.h"
#include "game/hero/AnimationController.h"

namespace {
constexpr float DeathImpulse = 100.f;
constexpr float KnockBackShare = 0.1f;
constexpr float KnockBackDuration = 0.3f;
}  // namespace

engine::Transform* Bot::Transform() const {
    return &transform();
}

void Bot::InitPerson() {
    if (mainCollider) {
        mainCollider->SetEnabled(true);
        if (Persons* persons = Installer::Get<Persons>()) {
            persons->Add(this, mainCollider);
            // Remembers which registry took the collider, so OnDestroy cleans up that one, and
            // only if it still exists.
            registeredIn = engine::Ref<engine::Component>(persons);
        }
    }
    PrepareStateMachine();
    if (EnemiesDetector)
        EnemiesDetector->Init(this);
    if (heroStats)
        heroStats->Config(team);
}

void Bot::PrepareStateMachine() {
    // Replaces any earlier machine, so state pointers taken from the old one must not be used
    // afterwards.
    stateMachine.emplace();
}

void Bot::OnDeath(::HeroStats* damager) {
    if (mainCollider)
        mainCollider->SetEnabled(false);
    if (AnimationController)
        AnimationController->SetActiveAnimator(false);
    if (!mobRagdoll)
        return;
    mobRagdoll->ChangeKinematic(false);
    // Stays zero when there is no damager or it stands on the same spot, which avoids dividing by
    // a length near zero.
    engine::Vec3 direction{0.f};
    if (damager) {
        const engine::Vec3 away = transform().position() - damager->transform().position();
        const float length = glm::length(away);
        if (length > 0.00001f)
            direction = away / length;
    }
    mobRagdoll->AddBodyForce(direction, DeathImpulse);
}

void Bot::OnDamage(::HeroStats* damager) {
    if (AnimationController)
        AnimationController->Punch(std::string_view("Hit"));
    engine::Transform& self = transform();
    // Ends a knock-back still running, so two moves never compete for the same transform.
    engine::Tweens::Kill(&self);
    if (!damager)
        return;
    const engine::Vec3 here = self.position();
    const engine::Vec3 away = here - damager->transform().position();
    // The push grows with the distance: a damager 5 units away moves the bot 0.5 units in 0.3
    // seconds.
    engine::Tweens::Move(self, here + away * KnockBackShare, KnockBackDuration)
        .SetEase(engine::Ease::Flash);
}

void Bot::OnEnable() {
    if (!heroStats)
        return;
    // Virtual calls, so the derived reactions run.
    botSubscriptions.Add(heroStats->OnDeathAction, [this](::HeroStats* d) { OnDeath(d); });
    botSubscriptions.Add(heroStats->OnDamagedAction, [this](::HeroStats* d) { OnDamage(d); });
}

void Bot::OnDisable() {
    botSubscriptions.Clear();
}

void Bot::LateUpdate() {
    // Skips bots whose machine is not built yet or has not entered a state.
    if (stateMachineInited())
        stateMachine->CurrentState->LogicUpdate();
}

void Bot::OnDestroy() {
    auto* persons = static_cast<Persons*>(registeredIn.Get());
    // The entry is removed only if it still names this bot; another person registered under the
    // same collider keeps its place.
    if (persons && mainCollider && persons->Get(mainCollider) == this)
        persons->Remove(mainCollider);
}
