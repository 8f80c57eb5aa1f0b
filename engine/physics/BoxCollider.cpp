/*
 * Turns the box's local centre and size into a world-space oriented box for collision code.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace engine {

Shape BoxCollider::WorldShape() const {
    const Transform& t = transform();
    return Shape::MakeBox(t.TransformPoint(center), t.rotation(),
                          glm::abs(size * t.lossyScale()) * 0.5f);
}

}  // namespace engine
