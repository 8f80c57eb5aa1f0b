#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

Shape CapsuleCollider::WorldShape() const {
    // One walk up the parents for the centre, the rotation and the scale.
    const Transform::WorldValues w = transform().World(center);
    Vec3 s = glm::abs(w.lossyScale);
    float r = radius * std::max(s.x, s.z);
    float h = std::max(height * s.y, 2.f * r);
    Vec3 c = w.point;
    Vec3 axis = w.rotation * kVecUp;
    float half = h * 0.5f - r;
    return Shape::MakeCapsule(c - axis * half, c + axis * half, r);
}

}  // namespace engine
