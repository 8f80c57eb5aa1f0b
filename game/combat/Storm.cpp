/*
 * Extends the shared Mutant behaviour with the Storm kind's own three states and a delayed strike
 * effect. The overrides that extend a Mutant method call it first and then add their part. The
 * state getters return null until PrepareStateMachine has built the states.
 */
#include "game/combat/Storm.h"

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/MutantBaseState.h"
#include "game/combat/StormDummyState.h"
#include "game/combat/StormEnemyAttackState.h"
#include "game/combat/StormUnionAttackState.h"

Storm::Storm() = default;
Storm::~Storm() = default;

void Storm::InitPerson() {
    Mutant::InitPerson();
    if (DetectorView)
        DetectorView->Init(this);
}

void Storm::PrepareStateMachine() {
    Mutant::PrepareStateMachine();
    stormEnemyAttackState = std::make_unique<StormEnemyAttackState>(this, StateMachine());
    stormUnionAttackState = std::make_unique<StormUnionAttackState>(this, StateMachine());
    stormDummyState = std::make_unique<StormDummyState>(this, StateMachine());
    // The machine starts only after the kind's states exist.
    stateMachine->Initialize(BaseState());
}

MutantBaseState* Storm::MutantUnionAttackState() const {
    return stormUnionAttackState.get();
}

MutantBaseState* Storm::MutantEnemyAttackState() const {
    return stormEnemyAttackState.get();
}

MutantBaseState* Storm::MutantDummyState() const {
    return stormDummyState.get();
}

namespace {

engine::Routine PlayLater(engine::Ref<engine::ParticleSystem> particle, float delay) {
    co_await engine::Wait(delay);
    // The effect may be destroyed during the wait, so the Ref is asked again here; a raw pointer
    // could dangle.
    if (engine::ParticleSystem* effect = particle.Get())
        effect->Play();
}

}  // namespace

void Storm::Attack() {
    Mutant::Attack();
    // Owned by the mutant: only deactivating or destroying it cancels the effect.
    StartRoutine(PlayLater(engine::Ref<engine::ParticleSystem>(particleAttack), ParticleDelay));
}
