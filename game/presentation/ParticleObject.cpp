/*
 * Plays a particle effect and keeps the object marked busy for the effect's duration in real time.
 * Each change of the busy state is also passed to the pool, if one was joined.
 */
#include "game/presentation/ParticleObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/ParticleController.h"

void ParticleObject::OnCreate() {
    particleSys = gameObject().GetComponent<engine::ParticleSystem>();
}

void ParticleObject::Play() {
    // A replay cancels the earlier countdown, which would otherwise free the object while the new
    // play is still running.
    if (deadRoutine)
        StopRoutine(deadRoutine);
    // Without a particle system the wait is 0 seconds, and the object is still freed through the
    // same routine.
    float duration = 0.f;
    if (particleSys) {
        particleSys->Play();
        duration = particleSys->duration;
    }
    SetBusy(true);
    deadRoutine = StartRoutine(WaitToDeadParticle(duration));
}

void ParticleObject::Stop() {
    if (particleSys)
        particleSys->Stop();
}

engine::Routine ParticleObject::WaitToDeadParticle(float duration) {
    co_await engine::WaitRealtime(duration);
    SetBusy(false);
}

void ParticleObject::JoinPool(ParticleController* controller, size_t index) {
    pool = controller;
    poolIndex = index;
}

void ParticleObject::SetBusy(bool busy) {
    isBusy = busy;
    if (ParticleController* controller = pool.Get())
        controller->MarkBusy(poolIndex, busy);
}
