/*
 * Turns the enabled virtual cameras into one view per late frame. Apply picks a winner, starts or
 * advances a blend, then writes the pose to its own transform and the size to the lens, if there
 * is one. Blend and noise clocks persist between calls, so each call moves them on by dt.
 */
#include "engine/render/CameraDirector.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/time/Clock.h"

namespace engine {

VirtualCamera* CameraDirector::Choose() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : VirtualCamera::Enabled()) {
        if (!camera->isActiveAndEnabled())
            continue;
        // Using >= lets a later entry replace an equal one, so the camera enabled last wins a tie.
        if (!best || camera->priority >= best->priority)
            best = camera;
    }
    return best;
}

void CameraDirector::Apply(float dt) {
    Transform& self = transform();
    if (!lens.Get())
        lens = gameObject().GetComponent<Camera>();
    VirtualCamera* next = Choose();
    if (!next)
        return;
    if (next != live.Get()) {
        // Blend from wherever the view is now (also from the middle of another blend).
        fromPosition = self.position();
        fromRotation = self.rotation();
        fromSize = lens ? lens->orthographicSize : next->orthographicSize;
        bool first = !live.Get();
        live = next;
        // With no previous live camera there is no view to blend from, so a zero duration cuts
        // straight to it.
        blendDuration = first ? 0.f : defaultBlend;
        blendElapsed = 0.f;
    } else if (blendElapsed < blendDuration) {
        blendElapsed += dt;
    }

    Vec3 position = next->DesiredPosition();
    Quat rotation = next->DesiredRotation();
    float size = next->orthographicSize;
    if (blendDuration > 0.f && blendElapsed < blendDuration) {
        float t = blendElapsed / blendDuration;
        // Smoothstep eases both ends: t = 0.25 becomes 0.15625, while 0.5 stays 0.5.
        t = t * t * (3.f - 2.f * t);
        position = fromPosition + (position - fromPosition) * t;
        rotation = glm::slerp(fromRotation, rotation, t);
        size = fromSize + (size - fromSize) * t;
    }

    const CameraNoise& noise = next->noise;
    noiseOffset = Vec3(0.f);
    if (noise.amplitudeGain != 0.f) {
        // Summing scaled steps keeps the phase continuous when the gain changes; a gain of zero or
        // less runs at normal speed.
        noiseTime += dt * (noise.frequencyGain > 0.f ? noise.frequencyGain : 1.f);
        constexpr float kTwoPi = 6.2831853f;
        float a = noise.amplitudeGain * 0.1f;
        noiseOffset = Vec3(a * std::sin(kTwoPi * 1.7f * noiseTime),
                           a * std::sin(kTwoPi * 2.3f * noiseTime + 1.f),
                           a * 0.5f * std::sin(kTwoPi * 1.1f * noiseTime + 2.f));
    }
    // The offset is rotated so the shake follows the view's own axes.
    self.SetPosition(position + rotation * noiseOffset);
    self.SetRotation(rotation);
    if (lens)
        lens->orthographicSize = size;
}

void CameraDirector::LateUpdate() {
    Apply(Clock::deltaTime);
}

}  // namespace engine
