#pragma once

#include "game/hub/BarEventZone.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

// A fill ring drawn as an image with a radial fill amount on a world canvas.
class BarEventZoneCircle : public BarEventZone {
public:
    // The ring's canvas (editor). It grows and pulses about the scale content gives it (a
    // world canvas is authored at 0.01: a pixel a centimetre).
    engine::Transform* canvasContainer = nullptr;
    // The ring, drawn with its fill amount (editor).
    engine::Image* fillImage = nullptr;

    void OnDestroy() override;
    void DropFill(float scale) override;
    void PlayPulsation() override;
    void ChangeFilling(float fillAmount) override;
    void RevertFilling(std::function<void()> onCompleted) override;

private:
    // The container's scale before any tween: the factors scale it.
    float RestScale();
    float restScale = 0.f;  // 0: not read yet
};
