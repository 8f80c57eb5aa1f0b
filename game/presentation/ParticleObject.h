#pragma once

#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "game/frame/ParticleType.h"

namespace engine {
class ParticleSystem;
}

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

private:
    engine::Routine WaitToDeadParticle(float duration);

    engine::ParticleSystem* particleSys = nullptr;
    engine::RoutineHandle deadRoutine;
    bool isBusy = false;
};
