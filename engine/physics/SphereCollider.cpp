/*
 * Turns the collider's local centre and radius into a world-space sphere, taking the point,
 * position and scale from a single transform query.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

Shape SphereCollider::WorldShape() const {
    Vec3 position;
    return WorldShapeAndPosition(position);
}

Shape SphereCollider::WorldShapeAndPosition(Vec3& transformPosition) const {
    const Transform::WorldValues w = transform().World(center, false);
    transformPosition = w.position;
    // Absolute values keep mirrored objects right: scale (-3, 1, 2) multiplies the radius by 3.
    const Vec3 s = glm::abs(w.lossyScale);
    return Shape::MakeSphere(w.point, radius * std::max({s.x, s.y, s.z}));
}

}  // namespace engine
