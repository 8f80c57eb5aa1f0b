/*
 * Keeps the list of enabled cameras and converts between world space and screen pixels. Both
 * conversions go through the same view and projection matrices, which are rebuilt from the
 * transform and the public fields on each call, so changes take effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    static const int registered = Statics::Register([] { cameras.clear(); });
    (void)registered;
    return cameras;
}
}  // namespace

// The camera enabled longest ago is the main one; when it is disabled, the next in line takes
// over. Null when none is enabled.
Camera* Camera::main() {
    return Enabled().empty() ? nullptr : Enabled().front();
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Mat4 Camera::ProjectionMatrix() const {
    float aspect = pixelHeight > 0.f ? pixelWidth / pixelHeight : 1.f;
    if (orthographic) {
        // The size is half the view's height: 10 at 1080 x 1920 spans 10 up and 5.625 sideways.
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1.f);
    Vec4 clip = ProjectionMatrix() * view;
    // Avoids dividing by zero for points level with the camera. Points behind it keep a negative w
    // and come out mirrored, so check that the returned depth is positive.
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    Vec3 ndc = Vec3(clip) / w;
    return Vec3((ndc.x * 0.5f + 0.5f) * pixelWidth, (ndc.y * 0.5f + 0.5f) * pixelHeight, view.z);
}

void Camera::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
    Mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    Vec2 ndc((screen.x / pixelWidth) * 2.f - 1.f, (screen.y / pixelHeight) * 2.f - 1.f);
    // Depths -1 and 1 are the near and far planes in the _NO projections used above. The ray
    // therefore starts on the near plane, not at the camera's position.
    Vec4 nearPoint = inv * Vec4(ndc, -1.f, 1.f);
    Vec4 farPoint = inv * Vec4(ndc, 1.f, 1.f);
    Vec3 a = Vec3(nearPoint) / nearPoint.w;
    Vec3 b = Vec3(farPoint) / farPoint.w;
    origin = a;
    direction = glm::normalize(b - a);
}

}  // namespace engine
