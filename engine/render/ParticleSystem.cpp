/*
 * Tracks whether an effect is playing and for how long, ending non-looping ones once their
 * duration has passed.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/time/Clock.h"

namespace engine {

void ParticleSystem::OnEnable() {
    if (playOnAwake)
        Play();
}

void ParticleSystem::Play() {
    playing = true;
    elapsed = 0.f;
}

void ParticleSystem::Stop() {
    playing = false;
}

void ParticleSystem::Update() {
    // Time keeps counting after the effect stops, until this cap.
    if (elapsed < 1e8f)
        elapsed += Clock::deltaTime;
    if (playing && !loop && elapsed >= duration)
        playing = false;
}

}  // namespace engine
