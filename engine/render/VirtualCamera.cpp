/*
 * Works out where a virtual camera wants to stand and look, and keeps the shared list of enabled
 * cameras in enabling order.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

Vec3 VirtualCamera::DesiredPosition() const {
    if (Transform* target = follow.Get())
        return target->position() + followOffset;
    return transform().position();
}

Quat VirtualCamera::DesiredRotation() const {
    if (Transform* target = lookAt.Get()) {
        Vec3 direction = target->position() + lookAtOffset - DesiredPosition();
        // A target at the camera's own position gives no direction, and normalizing a near-zero
        // vector would yield NaN.
        if (glm::length(direction) > 1e-5f)
            return QuatLookRotation(glm::normalize(direction));
    }
    return transform().rotation();
}

void VirtualCamera::OnEnable() {
    auto& list = enabledCameras.Get();
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(enabledCameras.Get(), this);
}

}  // namespace engine
