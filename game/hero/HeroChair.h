#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Transform;
}

// Turns the wheels of a wheeled chair model as it moves.
class HeroChair : public engine::Component {
public:
    // Degrees of wheel turn per unit moved.
    float wheelSpeedMultiplier = 0.f;
    std::vector<engine::Transform*> wheels;
    // Position at the end of the previous frame.
    engine::Vec3 lastPosition{0.f};

    void LateUpdate() override;
};
