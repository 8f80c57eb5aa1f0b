#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; the radius scales with the largest absolute component of the lossy scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    SphereCollider() = default;
    explicit SphereCollider(float r, bool trigger = false) : radius(r) { isTrigger = trigger; }

    Shape WorldShape() const override;
    Vec3 Measures() const override { return Vec3(radius, 0.f, 0.f); }
};

}  // namespace engine
