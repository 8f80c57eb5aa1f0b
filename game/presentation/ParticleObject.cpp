#include "game/presentation/ParticleObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

void ParticleObject::OnCreate() {
    particleSys = gameObject().GetComponent<engine::ParticleSystem>();
}

void ParticleObject::Play() {
    if (deadRoutine)
        StopRoutine(deadRoutine);
    float duration = 0.f;
    if (particleSys) {
        particleSys->Play();
        duration = particleSys->duration;
    }
    isBusy = true;
    deadRoutine = StartRoutine(WaitToDeadParticle(duration));
}

void ParticleObject::Stop() {
    if (particleSys)
        particleSys->Stop();
}

engine::Routine ParticleObject::WaitToDeadParticle(float duration) {
    co_await engine::WaitRealtime(duration);
    isBusy = false;
}
