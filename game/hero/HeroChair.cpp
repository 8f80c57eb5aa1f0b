#include "game/hero/HeroChair.h"

#include "engine/core/Transform.h"

void HeroChair::LateUpdate() {
    const engine::Vec3 position = transform().position();
    // The distance moved this frame: speed x frame time, without dividing by a time that may
    // be zero while the game is paused.
    const float degrees = glm::distance(position, lastPosition) * wheelSpeedMultiplier;
    if (degrees != 0.f) {
        const engine::Quat turn = glm::angleAxis(glm::radians(degrees), engine::kVecRight);
        for (engine::Transform* wheel : wheels) {
            if (wheel)
                wheel->SetLocalRotation(wheel->localRotation() * turn);
        }
    }
    lastPosition = position;
}
