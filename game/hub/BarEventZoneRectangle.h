#pragma once

#include "game/hub/BarEventZone.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

// A fill drawn as a rectangle that slides up from emptyYPosition (empty) to 0 (full).
class BarEventZoneRectangle : public BarEventZone {
public:
    engine::Transform* canvasContainer = nullptr;
    engine::RectTransform* fillTransform = nullptr;
    // The rectangle's anchored y when empty (editor).
    float emptyYPosition = -792.f;

    void OnDestroy() override;
    void DropFill(float scale) override;
    void PlayPulsation() override;
    void ChangeFilling(float fillAmount) override;
    void RevertFilling(std::function<void()> onCompleted) override;
};
