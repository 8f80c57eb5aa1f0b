/*
 * Places the sphere in world space; a radius of 0.5 under scale (1, -3, 2) becomes 1.5, still
 * round.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

Shape SphereCollider::WorldShape() const {
    const Transform& t = transform();
    const Vec3 s = glm::abs(t.lossyScale());
    return Shape::MakeSphere(t.TransformPoint(center), radius * std::max({s.x, s.y, s.z}));
}

}  // namespace engine
