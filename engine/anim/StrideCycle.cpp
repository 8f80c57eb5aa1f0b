/*
 * Poses a list of limbs procedurally in the late update. The animator's clamped speed advances one
 * shared phase, and each limb's lift and swing are computed from that phase and its list index,
 * then applied on top of the stored rest pose.
 */
#include "engine/anim/StrideCycle.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {
constexpr float kTau = 6.28318530718f;
}  // namespace

void StrideCycle::LateUpdate() {
    // Runs again only when the limb count changes; null limbs get placeholders so the indices stay
    // aligned.
    if (rest.size() != limbs.size()) {
        rest.clear();
        restRotation.clear();
        for (const Transform* limb : limbs) {
            rest.push_back(limb ? limb->localPosition() : Vec3(0.f));
            restRotation.push_back(limb ? limb->localRotation() : QuatIdentity());
        }
        speedId = Animator::StringToHash(speedParameter);
    }
    const size_t count = limbs.size();
    if (count == 0)
        return;
    const bool driven = animator && animator->isActiveAndEnabled();
    const float speed = driven ? std::clamp(animator->GetFloat(speedId), 0.f, 1.f) : 0.f;
    const bool moving = speed >= minSpeed;
    if (moving) {
        // Dividing by the count turns steps into cycles: 4 limbs at 3 steps a second and full
        // speed advance 0.75 cycle a second.
        phase += Clock::deltaTime * stepsPerSecond * speed / static_cast<float>(count);
        phase -= std::floor(phase);
    }
    const float slots = static_cast<float>(count);
    for (size_t i = 0; i < count; ++i) {
        Transform* limb = limbs[i];
        if (!limb)
            continue;
        // Limb i is up during the i-th slot of the cycle, highest in its middle.
        float within = phase * slots - static_cast<float>(i);
        // Wraps into [0, slots): with 4 limbs at phase 0.1, limb 1 goes from -0.6 to 3.4, so it
        // stays down.
        within -= slots * std::floor(within / slots);
        const float lift =
            moving && within < 1.f ? liftHeight * speed * std::sin(within * 3.14159265f) : 0.f;
        // Offsetting from rest, not the current position, keeps lifts from accumulating.
        limb->SetLocalPosition(rest[i] + Vec3(0.f, lift, 0.f));
        if (swingDegrees != 0.f) {
            // Limb i swings furthest a quarter cycle after its slot begins.
            const float turn = kTau * (phase - static_cast<float>(i) / slots);
            const float angle = moving ? swingDegrees * speed * std::sin(turn) : 0.f;
            limb->SetLocalRotation(restRotation[i] *
                                   glm::angleAxis(angle * kTau / 360.f, Vec3(1.f, 0.f, 0.f)));
        }
    }
}

}  // namespace engine
