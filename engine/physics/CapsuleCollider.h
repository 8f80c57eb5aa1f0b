#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the object's local Y axis: `height` is the full length including both caps.
// The radius scales with the larger of |scale.x| and |scale.z|, the height with |scale.y|.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;

    CapsuleCollider() = default;
    CapsuleCollider(float r, float h, bool trigger = false) : radius(r), height(h) {
        isTrigger = trigger;
    }

    Shape WorldShape() const override;
    Vec3 Measures() const override { return Vec3(radius, height, 0.f); }
};

}  // namespace engine
