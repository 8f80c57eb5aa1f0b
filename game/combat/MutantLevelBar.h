#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Transform;
class Image;
}  // namespace engine
class CineCameraController;

// The level badge above a mutant: one star per level above the first; it faces the screen.
class MutantLevelBar : public engine::Component {
public:
    engine::Transform* container = nullptr;
    std::vector<engine::Image*> activeStarImages;

    // The badge shows from level 2; stars = level - 1, at most all of them.
    void SetLevel(int level);
    void LateUpdate() override;

private:
    CineCameraController* getCameraController();
    CineCameraController* cameraController = nullptr;
    // The camera forward of the latest frame and the rotation that faces it.
    bool facingKnown = false;
    engine::Vec3 facedForward{0.f};
    engine::Quat facedRotation = engine::QuatIdentity();
};
