#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/frame/ParticleType.h"

namespace engine {
class ParticleSystem;
}
class ParticleController;

// One pooled effect: busy for exactly its system's duration (real time) after each Play.
class ParticleObject : public engine::Component {
public:
    ParticleType particleType = ParticleType::None;

    void OnCreate() override;

    void Play();
    void Stop();
    ParticleType Type() const { return particleType; }
    engine::ParticleSystem* ParticleSystem() const { return particleSys; }
    // The system carries its own colour; a coloured play leaves it for later plays.
    engine::ParticleSystem* ParticleSystemRenderer() const { return particleSys; }
    bool IsBusy() const { return isBusy; }
    // The pool that holds this object as its `index`-th member: told whenever the object turns
    // busy or free.
    void JoinPool(ParticleController* controller, size_t index);

private:
    void SetBusy(bool busy);

    engine::Routine WaitToDeadParticle(float duration);

    engine::ParticleSystem* particleSys = nullptr;
    engine::RoutineHandle deadRoutine;
    bool isBusy = false;
    engine::Ref<ParticleController> pool;
    size_t poolIndex = 0;
};
