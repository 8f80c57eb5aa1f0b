#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

// A particle effect: the game plays and stops it; the renderer draws its particles as
// billboards from these settings and the time since it started.
class ParticleSystem : public Component {
public:
    float duration = 1.f;  // seconds of emission
    bool loop = false;
    bool playOnAwake = false;
    float startLifetime = 0.6f;
    float startSize = 0.4f;
    float startSpeed = 1.5f;
    int burstCount = 8;        // particles emitted at the start
    float emissionRate = 0.f;  // particles per second after the burst
    Color startColor{1.f, 1.f, 1.f, 1.f};

    void Play();
    void Stop();
    bool isPlaying() const { return playing; }
    // Seconds since the last Play (the renderer animates from it).
    float time() const { return elapsed; }
    // Emission has ended and the last particles have faded.
    bool IsAlive() const { return playing || elapsed < duration + startLifetime; }

    void OnEnable() override;
    void Update() override;

private:
    bool playing = false;
    float elapsed = 1e9f;
};

}  // namespace engine
