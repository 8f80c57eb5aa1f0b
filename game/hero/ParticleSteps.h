#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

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

// Puffs a little smoke under a foot each time the foot touches something.
class ParticleSteps : public engine::Component {
public:
    // Length of the contact probe.
    float checkDistance = 0.05f;
    std::vector<FootSet> footSets;

    void LateUpdate() override;
};
