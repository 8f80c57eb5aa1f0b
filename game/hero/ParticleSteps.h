#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Transform;
}

enum class Foot : int32_t {
    Left = 0,
    Right = 1,
};

// One foot of ParticleSteps.
struct FootSet {
    ::Foot Foot = ::Foot::Left;
    // The foot bone; its forward direction points at the ground.
    engine::Transform* foorTransform = nullptr;
    // The foot is off the ground: a puff may be played.
    bool canPlaying = false;
};

// Puffs a little smoke under a foot each time the foot touches something. A footstep is heard
// at every such touch, and also every stepLength metres the body walks over the ground, feet
// in turn (a body moved by a teleport, farther than a few steps in one frame, is not heard),
// until a foot is seen to land while the body walks: from then on its feet step by themselves.
class ParticleSteps : public engine::Component {
public:
    // Length of the contact probe.
    float checkDistance = 0.05f;
    std::vector<FootSet> footSets;
    float stepLength = 0.9f;

    void LateUpdate() override;

private:
    void CountSteps();

    engine::Vec3 lastPosition{0.f};
    bool placed = false;
    float walked = 0.f;
    size_t nextFoot = 0;
    // Horizontal moves below this (units a frame) are standing still.
    static constexpr float kStill = 1e-4f;
    bool movedThisFrame = false;
    bool feetStep = false;
};
