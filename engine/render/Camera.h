#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

// A camera: a perspective or orthographic projection from its transform. The main camera is
// the one the renderer draws with; the game reads its projections.
class Camera : public Component {
public:
    float fieldOfView = 40.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 500.f;
    bool orthographic = false;
    float orthographicSize = 10.f;
    float pixelWidth = 1080.f;
    float pixelHeight = 1920.f;
    Color background{0.55f, 0.7f, 0.85f, 1.f};

    static Camera* main();

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    // Screen position in pixels (origin bottom left) and the depth along the view direction.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The ray through a screen point (pixels): origin and unit direction.
    void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
