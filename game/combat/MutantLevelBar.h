#pragma once

#include <vector>

#include "engine/core/Component.h"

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
};
