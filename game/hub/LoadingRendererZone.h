#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// The turntable of the model shown with the loading panel.
class LoadingRendererZone : public engine::Component {
public:
    // Degrees per second about the vertical axis.
    float rotateSpeed = 10.f;
    // Editor-set references.
    engine::Transform* bodyContainer = nullptr;
    engine::Camera* rendererCamera = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void SetShown(bool shown);
    engine::Subscriptions subscriptions;
};
