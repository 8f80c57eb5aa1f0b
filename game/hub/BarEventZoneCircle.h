#pragma once

#include "game/hub/BarEventZone.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

// A fill ring drawn as an image with a radial fill amount on a world canvas.
class BarEventZoneCircle : public BarEventZone {
public:
    // The ring's canvas (editor).
    engine::Transform* canvasContainer = nullptr;
    // The ring, drawn with its fill amount (editor).
    engine::Image* fillImage = nullptr;

    void OnDestroy() override;
    void DropFill(float scale) override;
    void PlayPulsation() override;
    void ChangeFilling(float fillAmount) override;
    void RevertFilling(std::function<void()> onCompleted) override;
};
