/*
 * Builds the world-space capsule from the collider's local measures and its transform.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

Shape CapsuleCollider::WorldShape() const {
    const Transform& t = transform();
    Vec3 s = glm::abs(t.lossyScale());
    float r = radius * std::max(s.x, s.z);
    // With unit scale, radius 1.5 and height 2 give h = 3, so `half` is 0, never negative.
    float h = std::max(height * s.y, 2.f * r);
    Vec3 c = t.TransformPoint(center);
    Vec3 axis = t.rotation() * kVecUp;
    float half = h * 0.5f - r;
    return Shape::MakeCapsule(c - axis * half, c + axis * half, r);
}

}  // namespace engine
